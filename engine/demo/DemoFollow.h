#pragma once
// Demo: keeps its object (a camera) over a target with critically damped smoothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class DemoFollow : public Component {
  ENGINE_CLASS(DemoFollow)
 public:
  std::string targetName = "Walker";
  float smoothTime = 0.3f;
  void LateUpdate() override;

 private:
  Ref<GameObject> _target;
  Vec2 _velocity;
};

}  // namespace engine
