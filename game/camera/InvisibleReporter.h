#pragma once
// InvisibleReporter: sits beside a renderer and tells up to two chosen objects (an enemy's
// body, a respawner) when that renderer comes into some camera's view and when it leaves
// every view, so that they can wake, sleep or stop spawning off screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class InvisibleReport;

class InvisibleReporter : public engine::Component {
  ENGINE_CLASS(InvisibleReporter)

 public:
  engine::Ref<engine::GameObject> targetReport;
  engine::Ref<engine::GameObject> targetReportSecondary;
  bool active = true;

  void Activate() { active = true; }
  void Desactivate() { active = false; }

  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  // The target's listener, or null after logging "imp null".
  static InvisibleReport* _Listener(engine::GameObject& target);
};

}  // namespace game
