/*
 * Arms a prepared spell object once and switches it on at each attack. Awake collects the
 * collideable parts under spellHolder into impls and gives them this weapon's targets and damage;
 * Attack then only plays the sound, sets the facing and activates the holder. Without a
 * spellHolder both do nothing.
 */
#include "game/combat/SpellActivatorController.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "game/combat/CombatServices.h"

namespace game::CombatSystem2D {

namespace {
// The active test covers children only, so a root that is switched off is still collected. A child
// that is off is skipped together with everything below it.
void CollectParts(engine::GameObject* go, std::vector<engine::Ref<CollideableGameObject>>& out) {
  for (CollideableGameObject* c : go->GetComponents<CollideableGameObject>()) out.emplace_back(c);
  for (engine::Transform* child : go->transform().children())
    if (child->gameObject()->activeSelf()) CollectParts(child->gameObject(), out);
}
}  // namespace

void SpellActivatorController::Awake() {
  if (!spellHolder) return;
  impls.clear();
  CollectParts(spellHolder.Get(), impls);
  for (auto& part : impls) part->InitializeComponent(targetTags, targetLayerMask, damagePoints);
  spellHolder->SetActive(alwaysActive);
}

void SpellActivatorController::Attack() {
  if (!spellHolder) return;
  CombatServices::PlaySfx(attackSfx);
  if (!notTakeHolderRotation) {
    // Only the Y angle is taken, 0 without a weaponHolder. The turn comes before SetActive, so the
    // parts appear already facing the right way.
    const float holderY = weaponHolder ? weaponHolder->transform().eulerAngles().y : 0.f;
    spellHolder->transform().SetEulerAngles({0, holderY, 0});
  }
  spellHolder->SetActive(true);
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::SpellActivatorController;
ENGINE_REGISTER_COMPONENT(SpellActivatorController, "CombatSystem2D.SpellActivatorController",
  r.Base<game::CombatSystem2D::CombatGameObject>();
  r.Field("initSfx", &SpellActivatorController::initSfx);
  r.Field("attackSfx", &SpellActivatorController::attackSfx);
  r.Field("spellHolder", &SpellActivatorController::spellHolder);
  r.Field("isAttacking", &SpellActivatorController::isAttacking);
  r.Field("alwaysActive", &SpellActivatorController::alwaysActive);
  r.Field("notTakeHolderRotation", &SpellActivatorController::notTakeHolderRotation);)
