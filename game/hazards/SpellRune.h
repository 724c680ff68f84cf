#pragma once
// A rune on the floor that casts its spell: startDelay after it is switched on, and then every
// castInterval seconds while the hero is within range, it calls Attack() on its weapon (a
// spell activator, an object or projectile summoner, any combat weapon), as an enemy's attack
// state would. With range 0 it casts whether or not there is a hero.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/CombatGameObject.h"

namespace game {

class SpellRune : public engine::Component {
  ENGINE_CLASS(SpellRune)
 public:
  engine::Ref<CombatSystem2D::CombatGameObject> combatGameObject;
  float startDelay = 1;
  float castInterval = 4;
  float range = 0;  // world units from the rune to the hero
  int casts = 0;    // so far

  void OnEnable() override;
  bool HeroInRange() const;

 private:
  engine::Routine _Cast();
};

}  // namespace game
