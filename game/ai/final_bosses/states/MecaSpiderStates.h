#pragma once
// The mechanical spider's own states.
//
// MecaSpiderBossPresentationState: the landing. The first frame its ground probe finds the
// floor, the spider crashes down (sound, medium camera shake) and the state finishes 1 s
// later; it lands once per spider. Without a probe it counts as landed.
//
// MecaSpiderBossWalkState: strides to a point beside the hero, a random offset short of him
// along the floor line y = 0 (the nearer the spider is to that line, the closer to `speed` it
// walks), stopping there or when a block probe sees something. Refused when the spider is
// already within kArrival of that point or there is no hero.
//
// MecaSpiderBossAttackState: the one-shot attack, aimed at the hero from the start.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/states/attacks/EnemyOneShootState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::FinalBosses::MecaSpiderBoss {

class MecaSpiderBossPresentationState : public EnemyState {
  ENGINE_CLASS(MecaSpiderBossPresentationState)

 public:
  static constexpr float kLandingPause = 1;

  engine::AudioClipHandle crashSfx;
  engine::Ref<LayerChecker> groundChecker;
  bool executed = false;

  void OnEnterState() override {}
  void OnUpdateState() override;
  void OnExitState() override {}

 private:
  engine::Routine _Finish();
};

class MecaSpiderBossWalkState : public EnemyState {
  ENGINE_CLASS(MecaSpiderBossWalkState)

 public:
  static constexpr float kArrival = 0.4f;

  engine::Ref<LayerChecker> frontBlockChecker;
  engine::Ref<LayerChecker> backBlockChecker;
  engine::Vec2 minOffset;
  engine::Vec2 maxOffset;
  engine::Vec2 offset;
  engine::Vec2 target;
  engine::Vec2 direction;
  float speed = 4;

  // Renews `target` beside the hero; the distance left to it along x.
  float GetDistance();
  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;
};

class MecaSpiderBossAttackState : public AI::States::EnemyOneShootState {
  ENGINE_CLASS(MecaSpiderBossAttackState)

 public:
  void OnEnteredState() override;
};

}  // namespace game::AI::FinalBosses::MecaSpiderBoss
