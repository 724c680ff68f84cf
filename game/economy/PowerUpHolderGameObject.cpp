/*
 * Registers the holder's weapon reference as a content field; the basic holder adds no field of
 * its own and gets this one through its base.
 */
#include "game/economy/PowerUpHolderGameObject.h"

#include "engine/content/Registry.h"

using game::CombatSystem2D::BasicPowerUpHolder;
using game::CombatSystem2D::PowerUpHolderGameObject;
ENGINE_REGISTER_COMPONENT(PowerUpHolderGameObject, "CombatSystem2D.PowerUpHolderGameObject",
  r.Field("combatGameObject", &PowerUpHolderGameObject::combatGameObject);)
ENGINE_REGISTER_COMPONENT(BasicPowerUpHolder, "CombatSystem2D.BasicPowerUpHolder",
  r.Base<PowerUpHolderGameObject>();)
