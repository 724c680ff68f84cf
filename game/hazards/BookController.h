#pragma once
// A spell book that slides out from its parent (turned with the parent) until maxRadius, then
// blinks for 4 s and hides the parent. finishTask tells a caster that the book is done.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageContracts.h"
#include "game/effects/DamageFeedbackEffect.h"

namespace game {

class BookController : public engine::Component {
  ENGINE_CLASS(BookController)
 public:
  static constexpr float kVanishSeconds = 4;

  engine::Ref<DamageFeedbackEffect> damageFeedbackEffect;  // optional: the book then vanishes unblinking
  float maxRadius = 2;
  float speed = 1;
  bool finishTask = true;
  engine::Vec3 localPos;
  bool reachedMaxRadius = false;

  // The parent follows the holder's object while one is set (only code sets it).
  void SetWeaponHolder(IWeaponHolder* holder, engine::Component* holderComponent);
  void ResetBook();
  bool GetFinishTask() const { return finishTask; }

  void Awake() override { finishTask = true; }
  void Update() override;

 private:
  engine::Routine _Vanish();
  engine::GameObject* _Parent() const;
  IWeaponHolder* weaponHolder = nullptr;
  engine::Ref<engine::Component> _holderComponent;  // keeps weaponHolder from dangling
};

}  // namespace game
