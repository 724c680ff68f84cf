/*
 * After each activation and a start delay, makes its weapon attack at a fixed interval while the
 * hero is in range.
 */
#include "game/hazards/SpellRune.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "game/combat/CombatServices.h"

namespace game {

void SpellRune::OnEnable() {
  if (gameObject()->activeInHierarchy()) StartRoutine(_Cast());
}

bool SpellRune::HeroInRange() const {
  // A range of zero or less means no limit, and then no hero is needed.
  if (range <= 0) return true;
  const engine::GameObject* hero = CombatServices::FindHero();
  return hero && (hero->transform().position().xy() - transform().position().xy()).Length() <= range;
}

engine::Routine SpellRune::_Cast() {
  co_await engine::WaitForSeconds(startDelay);
  for (;;) {
    // Fetched anew on each pass, since the weapon may be destroyed during a wait.
    CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get();
    if (!weapon || !HeroInRange()) {
      // Waiting one frame rather than castInterval lets the cast start as soon as the hero steps
      // in.
      co_await engine::NextFrame();
      continue;
    }
    ++casts;
    weapon->Attack();
    co_await engine::WaitForSeconds(castInterval);
  }
}

}  // namespace game

using game::SpellRune;
ENGINE_REGISTER_COMPONENT(SpellRune, "SpellRune",
  r.Field("combatGameObject", &SpellRune::combatGameObject);
  r.Field("startDelay", &SpellRune::startDelay);
  r.Field("castInterval", &SpellRune::castInterval);
  r.Field("range", &SpellRune::range);
  r.Field("casts", &SpellRune::casts);)
