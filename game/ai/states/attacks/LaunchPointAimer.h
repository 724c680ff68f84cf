#pragma once
// LaunchPointAimer: turns a ranged weapon's launch point towards the hero, so a top-down
// shooter aims its shots instead of firing along its facing. A ranged weapon fires along its
// own angle (mirrored when its holder faces left); the aimer writes the angle that makes the
// shot go where it aims. With a turn speed the aim sweeps after the hero, which keeps a burst
// dodgeable.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game::AI::States {

class LaunchPointAimer : public engine::Component {
  ENGINE_CLASS(LaunchPointAimer)

 public:
  float turnSpeed = 0;                 // degrees per second; 0 or less aims at once
  engine::Vec2 targetOffset{0, 0.3f};  // from the hero's pivot to where shots should go
  float aimAngle = 0;                  // computed: direction of the next shot, degrees

  void Start() override;
  void Update() override;

 private:
  void _Write();
};

}  // namespace game::AI::States
