/*
 * Runs a timed wind-up and then a charge in a direction fixed at entry. The routine sets
 * starrtPush after the wait, and OnUpdateState does nothing until then. _inState and _entry tell
 * the routine whether the entry that started it is still current.
 */
#include "game/ai/states/walking/EnemyPushOnGroundState.h"

#include "engine/core/GameObject.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyPushOnGroundState::OnEnterState() {
  _inState = true;
  StartRoutine(_ExecuteFeedback(++_entry));
  starrtPush = false;
  if (!_rigidbody2D) _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  engine::GameObject* hero = StateSupport::Hero();
  if (!hero) return;
  // Only the x of the unit vector drives the charge: a hero 3 across and 4 up at the same depth
  // gives 0.6, so pushForce 10 moves at 6.
  direction = (hero->transform().position() - transform().position()).Normalized().xy();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) StateSupport::FaceX(*b, direction.x);
}

engine::Routine EnemyPushOnGroundState::_ExecuteFeedback(unsigned entry) {
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b) b->PlayAnimation(feedbackAnimation);
  co_await engine::WaitForSeconds(feedBackDuration);
  starrtPush = true;
  b = StateSupport::BehaviourOf(*this);
  if (b) b->PlayAnimation(pushAnimation);
  // _inState alone is not enough: if the state is left and entered again during the wait, it is
  // true once more, but the old routine holds entry 1 while _entry is 2.
  if (!_inState || entry != _entry) co_return;
  if (engine::GameObject* d = damageDeliver.Get()) d->SetActive(true);
}

void EnemyPushOnGroundState::OnUpdateState() {
  if (!starrtPush) return;
  if (StateSupport::Sees(blockChecker.Get()) || StateSupport::Sees(blockCheckerBack.Get()))
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->StateFinished();
  if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->SetVelocity({direction.x * pushForce, 0});
}

void EnemyPushOnGroundState::OnExitState() {
  _inState = false;
  if (engine::GameObject* d = damageDeliver.Get()) d->SetActive(false);
}

}  // namespace game::AI::States
