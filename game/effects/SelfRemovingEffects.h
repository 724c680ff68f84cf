#pragma once
// Effects that remove themselves.
//   AutoDestroy   plays its sound when created and goes destructionDelay seconds later.
//   CrashEffect   goes autoDestroyDelay seconds after it is created.
//   RemoveGroundEffect  plays "Remove" on its animator with a sound and a medium camera shake,
//                 "Hide" delayDisable seconds later, and can be removed again 2 s after that.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AutoDestroy : public engine::Component {
  ENGINE_CLASS(AutoDestroy)
 public:
  float destructionDelay = 0.4f;
  engine::AudioClipHandle audioSfx;

  void Awake() override;
};

class RemoveGroundEffect : public engine::Component {
  ENGINE_CLASS(RemoveGroundEffect)
 public:
  static constexpr float kRearmSeconds = 2;

  engine::Ref<engine::Animator> animator;  // taken from the object when not set
  float delayDisable = 5;
  bool removed = false;
  engine::AudioClipHandle removeSfx;

  void RemoveGround();

 private:
  engine::Routine _HideLater();
  void _Play(const char* state);
};

namespace CombatSystem2D {

class CrashEffect : public engine::Component {
  ENGINE_CLASS(CrashEffect)
 public:
  float autoDestroyDelay = 1;
  bool autoDesactivateRunning = false;

  void Awake() override;
};

}  // namespace CombatSystem2D
}  // namespace game
