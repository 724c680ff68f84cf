/*
 * Drives the spider's landing, its walk towards the hero and the aim of its shot. The landing
 * waits for the ground probe and then finishes through a routine. The walk rolls an offset on
 * entry, and each update steers by `target`, moves the body and then renews `target` through
 * GetDistance, so it follows a moving hero one update behind. The attack only adds a look target
 * to the one-shot attack it inherits.
 */
#include "game/ai/final_bosses/states/MecaSpiderStates.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"
#include "game/combat/CombatServices.h"

namespace game::AI::FinalBosses::MecaSpiderBoss {

void MecaSpiderBossPresentationState::OnUpdateState() {
  if (executed || !StateSupport::SeesOrMissing(groundChecker.Get())) return;
  CombatServices::PlaySfx(crashSfx);
  // Set before the next update can run, so the sound, the shake and the finishing routine happen
  // once, although the probe goes on seeing the floor.
  executed = true;
  CombatServices::ShakeMedium();
  StartRoutine(_Finish());
}

engine::Routine MecaSpiderBossPresentationState::_Finish() {
  co_await engine::WaitForSeconds(kLandingPause);
  // OnExitState does nothing, so the pause can outlast the state; the check stops a late wake-up
  // from finishing another one.
  if (EnemyBehaviour* b = enemyBehaviour(); b && isCurrentState) b->StateFinished();
}

// Not a plain getter: it overwrites `target` on each call that finds a hero. With the hero at x =
// 10, `offset.x` = 2 and a facing of 1, the target is x = 8, and a spider at x = 5 gets 3.
float MecaSpiderBossWalkState::GetDistance() {
  const std::optional<engine::Vec3> hero = StateSupport::HeroPosition();
  const engine::Vec2 me = StateSupport::Position(gameObject());
  // Zero is below kArrival, so losing the hero in mid-walk ends the walk, and `target` keeps its
  // last value.
  if (!hero) return 0;
  target = {hero->x - offset.x * StateSupport::Facing(*this), 0};
  return std::fabs(target.x - me.x);
}

// The distance is measured with the offset already stored, since a new one is rolled only in
// OnEnterState. It comes last because it rewrites `target`, which is pointless if an earlier test
// refuses.
bool MecaSpiderBossWalkState::StateCanBeExecuted() {
  return EnemyState::StateCanBeExecuted() && StateSupport::Hero() && GetDistance() >= kArrival;
}

// The offset is rolled once per entry, so the spider aims for one spot beside the hero during the
// whole walk. Without a hero no target is set here, and the first update ends the state through
// GetDistance.
void MecaSpiderBossWalkState::OnEnterState() {
  engine::Random& random = gameObject()->runtime().random;
  offset = {random.Range(minOffset.x, maxOffset.x), random.Range(minOffset.y, maxOffset.y)};
  StateSupport::TakeBody(*this);
  const std::optional<engine::Vec3> hero = StateSupport::HeroPosition();
  if (!hero) return;
  const engine::Vec2 me = StateSupport::Position(gameObject());
  // The facing read here is the one before the turn below shows on the transform.
  const float facing = StateSupport::Facing(*this);
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetRotationY(hero->x > me.x ? 0.f : 180.f);
  // Serves until the first update has steered by it; GetDistance then replaces it.
  target = {hero->x + offset.x * facing, 0};
  direction = target - me;
}

void MecaSpiderBossWalkState::OnUpdateState() {
  direction = target - StateSupport::Position(gameObject());
  // Only the x part of the unit direction is used, so height above the line y = 0 costs speed. At
  // y = 3 with 4 left along x, the direction (4, -3) has a unit x of 0.8, and a `speed` of 4
  // becomes 3.2. The vertical velocity is set to 0 on each update.
  if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->SetVelocity({speed * direction.Normalized().x, 0});
  if (GetDistance() < kArrival || StateSupport::Sees(frontBlockChecker.Get()) ||
      StateSupport::Sees(backBlockChecker.Get()))
    if (EnemyBehaviour* b = enemyBehaviour()) b->StateFinished();
}

void MecaSpiderBossWalkState::OnExitState() { StateSupport::StopBody(*this); }

// Without a hero, `targetToLook` keeps whatever it held.
void MecaSpiderBossAttackState::OnEnteredState() {
  if (engine::GameObject* hero = StateSupport::Hero())
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook = hero;
}

}  // namespace game::AI::FinalBosses::MecaSpiderBoss
