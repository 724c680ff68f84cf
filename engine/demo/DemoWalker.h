#pragma once
// Demo: walks its object with the input's axes (or the touch joystick), turns it to face
// the way it walks and plays "Run" / "Idle" / "Attack" on its animator.
#include "engine/core/Component.h"

namespace engine {

class DemoWalker : public Component {
  ENGINE_CLASS(DemoWalker)
 public:
  float speed = 4;
  void Update() override;
};

}  // namespace engine
