#pragma once
// EnemyPushOnGroundState: winds up (feedback clip), then charges along the ground towards
// where the hero was at entry, with its contact-damage child switched on, until a block
// probe meets something (or its exit time ends it).
//
// The wind-up runs on after the state is left, but a charge whose state has already been left
// does not switch the contact damage on: it would stay on for good.
#include "engine/core/Routine.h"
#include "engine/render/SpriteSheet.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyPushOnGroundState : public EnemyState {
  ENGINE_CLASS(EnemyPushOnGroundState)

 public:
  const engine::AnimationClip* feedbackAnimation = nullptr;
  const engine::AnimationClip* pushAnimation = nullptr;
  float feedBackDuration = 0;
  float pushForce = 0;
  engine::Ref<LayerChecker> blockChecker;
  engine::Ref<LayerChecker> blockCheckerBack;
  engine::Ref<engine::GameObject> damageDeliver;
  bool starrtPush = false;
  engine::Vec2 direction;

  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;

 private:
  engine::Routine _ExecuteFeedback(unsigned entry);
  unsigned _entry = 0;
  bool _inState = false;
};

}  // namespace game::AI::States
