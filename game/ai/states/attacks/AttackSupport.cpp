/*
 * Answers the questions attack states ask about their behaviour, their probes and the hero,
 * reading the hero's current instance on each call and storing nothing.
 */
#include "game/ai/states/attacks/AttackSupport.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerController.h"

namespace game::AI::States {

EnemyBehaviour* BehaviourOf(EnemyState& state) {
  if (EnemyBehaviour* b = state.enemyBehaviour()) return b;
  // The behaviour found is not kept in the state, unlike in StateSupport::BehaviourOf, so the
  // lookup repeats until the state has one set.
  return state.GetComponent<EnemyBehaviour>();
}

bool SeesOrMissing(LayerChecker* probe) { return !probe || probe->isTouching(); }

std::optional<engine::Vec3> HeroPosition() {
  if (PlayerController* hero = PlayerController::instance()) return hero->transform().position();
  return std::nullopt;
}

float DistanceToHero(const EnemyState& state) {
  std::optional<engine::Vec3> hero = HeroPosition();
  if (!hero) return 0;
  return engine::Vec2::Distance(state.transform().position().xy(), hero->xy());
}

}  // namespace game::AI::States
