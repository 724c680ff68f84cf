#pragma once
// A spell that switches on a prepared object full of damaging parts (a ring of fire, a
// lightning field), turned to the holder's facing. The activator never switches it off: the
// parts inside end it (an AutoDesactivate timer, say).
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/combat/CollideableGameObject.h"
#include "game/combat/CombatGameObject.h"

namespace game::CombatSystem2D {

class SpellActivatorController : public CombatGameObject {
  ENGINE_CLASS(SpellActivatorController)
 public:
  engine::AudioClipHandle initSfx;
  engine::AudioClipHandle attackSfx;
  engine::Ref<engine::GameObject> spellHolder;
  std::vector<engine::Ref<CollideableGameObject>> impls;
  bool isAttacking = false;
  bool alwaysActive = false;
  bool notTakeHolderRotation = false;

  bool IsAttacking() const { return isAttacking; }

  void Initialize(IDamageReporter*, engine::GameObject*) override {}
  void Attack() override;
  void StopAttack() override {}
  void StopAttack(float) override {}
  void ForceDisable() override {}

  // The damaging parts: on the holder and its children switched on in the template (the
  // holder itself is normally off) get the activator's targets and damage.
  void Awake() override;
};

}  // namespace game::CombatSystem2D
