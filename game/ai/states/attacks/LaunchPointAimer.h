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
  // The local angles the last write produced and what they came from: the angles of this
  // transform and its ancestors (positions do not enter) and the angle written. A resting
  // enemy aiming at a resting hero meets the same inputs frame after frame, and the round
  // trip through world angles would give the same result again.
  struct Memo {
    static constexpr int kDepth = 4;  // deeper chains are not remembered
    int depth = 0;                    // 0: nothing remembered
    engine::Vec3 chain[kDepth];
    float z = 0;
    engine::Vec3 local;
  };
  void _Write();
  Memo _memo;
};

}  // namespace game::AI::States
