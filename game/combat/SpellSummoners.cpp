/*
 * Runs a summoning round: Attack sets isShooting and starts _HandleSummon, which calls
 * SummonObject for one point after another and finishes with StopShooting. The subclasses'
 * SummonObject builds its instance through _Summon, which checks for the wanted component, and
 * then hands over the weapon's targets and damage. A failed summon skips its point but not the
 * wait after it, so the round keeps its rhythm.
 */
#include "game/combat/SpellSummoners.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/combat/ProjectileGameObject.h"
#include "game/combat/SummonObjectController.h"

namespace game::CombatSystem2D {

std::vector<engine::Vec2> SummonPoints::GetPoints() const {
  std::vector<engine::Vec2> out;
  for (engine::Transform* child : transform().children()) out.push_back(child->position().xy());
  return out;
}

void SummonerGameObject::Attack() {
  if (isShooting) return;
  // Set before the routine starts, so a further Attack is turned away from this moment on.
  isShooting = true;
  StartRoutine(_HandleSummon());
}

engine::Routine SummonerGameObject::_HandleSummon() {
  // The positions are copied once, so points that move during the round do not shift it. Without
  // summonPoints the list is empty and the round ends at once.
  const std::vector<engine::Vec2> points = summonPoints ? summonPoints->GetPoints() : std::vector<engine::Vec2>{};
  for (engine::Vec2 p : points) {
    SummonObject(p);
    // With 3 points and shootRate 0.5, objects appear at 0, 0.5 and 1, and StopShooting follows at
    // about 1.5.
    co_await engine::WaitForSeconds(shootRate);
  }
  StopShooting();
}

void SummonerGameObject::_WarnOnce(const std::string& what) {
  // One flag serves both kinds of failure, so after the first warning the other kind stays silent
  // too.
  if (_warned) return;
  _warned = true;
  engine::Log::Warning(gameObject()->name, ": summon template \"", summonObjectPrefab, "\" ", what, "; nothing is summoned");
}

template <class T>
T* SummonerGameObject::_Summon(engine::Vec2 position) {
  engine::Runtime& rt = gameObject()->runtime();
  engine::GameObject* go = rt.Instantiate(summonObjectPrefab, engine::Vec3{position.x, position.y, 0}, {});
  if (!go) {
    _WarnOnce("cannot be built");
    return nullptr;
  }
  T* c = go->GetComponent<T>();
  if (!c) {
    _WarnOnce(std::string("has no ") + T::kClassName);
    // The instance exists but is of no use without T, so it is removed; c is null here and tells
    // the caller to stop.
    rt.Destroy(go);
  }
  return c;
}

void SpellSummonController::Update() {
  if (weaponHolder) transform().SetEulerAngles({0, weaponHolder->transform().eulerAngles().y, 0});
}

void SpellSummonController::SummonObject(engine::Vec2 position) {
  auto* spell = _Summon<SummonObjectController>(position);
  if (!spell) return;
  // Only the holder's Y angle is copied, so the spell faces as the holder does without taking on
  // its tilt.
  if (weaponHolder) spell->transform().SetEulerAngles({0, weaponHolder->transform().eulerAngles().y, 0});
  spell->InitializeComponent(targetTags, targetLayerMask, damagePoints);
}

void SummonProjectilesController::SummonObject(engine::Vec2 position) {
  auto* projectile = _Summon<ProjectileGameObject>(position);
  if (!projectile) return;
  projectile->InitializeComponent(targetTags, targetLayerMask, damagePoints);
  // ProjectileGameObject's own Attack(float) is empty, so the launch depends on the template
  // carrying a subclass that overrides it.
  projectile->Attack(projectileAttackDelay);
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::SpellSummonController;
using game::CombatSystem2D::SummonerGameObject;
using game::CombatSystem2D::SummonPoints;
using game::CombatSystem2D::SummonProjectilesController;
ENGINE_REGISTER_COMPONENT(SummonPoints, "SummonPoints")
ENGINE_REGISTER_COMPONENT(SummonerGameObject, "CombatSystem2D.SummonerGameObject",
  r.Base<game::CombatSystem2D::CombatRangedGameObject>();
  r.Field("summonPoints", &SummonerGameObject::summonPoints);
  r.Field("summonObjectPrefab", &SummonerGameObject::summonObjectPrefab);)
ENGINE_REGISTER_COMPONENT(SpellSummonController, "CombatSystem2D.SpellSummonController",
  r.Base<SummonerGameObject>();)
ENGINE_REGISTER_COMPONENT(SummonProjectilesController, "CombatSystem2D.SummonProjectilesController",
  r.Base<SummonerGameObject>();
  r.Field("projectileAttackDelay", &SummonProjectilesController::projectileAttackDelay);)
