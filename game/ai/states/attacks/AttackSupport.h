#pragma once
// Small helpers the attack states share: the behaviour of a state before its first start (a
// candidacy is asked before the behaviour hands itself over), probes that count as seeing
// when missing, and the hero's position.
#include <optional>

#include "engine/core/Math.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

EnemyBehaviour* BehaviourOf(EnemyState& state);
// A probe that is not set does not hold an attack back.
bool SeesOrMissing(LayerChecker* probe);
// The hero's world position, when there is a hero.
std::optional<engine::Vec3> HeroPosition();
// 2D distance from the state's object to the hero; 0 without a hero.
float DistanceToHero(const EnemyState& state);

}  // namespace game::AI::States
