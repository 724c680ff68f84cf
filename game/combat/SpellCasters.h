#pragma once
// Spell casters cast from a pivot that SpellHolderController hands them. Their casting does
// nothing yet; nothing in the game drives a spell holder.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game::CombatSystem2D {

class SpellCasterGameObject : public engine::Component {
  ENGINE_CLASS(SpellCasterGameObject)
 public:
  virtual void Attack(engine::Vec3 /*postion*/, bool /*isLookingRight*/) {}
  virtual void Attack(engine::Vec3 /*postion*/, engine::Vec3 /*direction*/, bool /*isLookingRight*/) {}
  virtual bool CanAttack() { return true; }
};

class ParabolicSpellLauncher : public SpellCasterGameObject {
  ENGINE_CLASS(ParabolicSpellLauncher)
 public:
  float force = 12;
  float angle = 0;
};

class TargetChaserSpellLauncher : public SpellCasterGameObject {
  ENGINE_CLASS(TargetChaserSpellLauncher)
 public:
  float force = 12;
  engine::Vec3 pivotPosition;
  engine::Ref<engine::GameObject> targetTransform;
  void SetTargetTransform(engine::GameObject* target) { targetTransform = target; }
};

class PlayerChaserSpellLauncher : public SpellCasterGameObject {
  ENGINE_CLASS(PlayerChaserSpellLauncher)
 public:
  float force = 2;
};

class SpellFireLauncher : public SpellCasterGameObject {
  ENGINE_CLASS(SpellFireLauncher)
 public:
  float force = 0;
  float upForce = 0.2f;
};

class SpiderWebLauncher : public SpellCasterGameObject {
  ENGINE_CLASS(SpiderWebLauncher)
 public:
  float force = 2;
};

class SpellHolderController : public engine::Component {
  ENGINE_CLASS(SpellHolderController)
 public:
  engine::Ref<SpellCasterGameObject> spellCasterGameObject;
  engine::Ref<engine::GameObject> pivot;  // optional: the holder's own position without one
  engine::AudioClipHandle attackSfx;

  void SetTarget(engine::GameObject* target);
  void Attack();
  void Attack(engine::Vec3 direction);
  engine::Vec2 GetPivotPosition() const;

  void Awake() override;

 private:
  bool _IsLookingRight() const;
};

// Marks a spell object; it has no behaviour of its own.
class SpellGameObject : public engine::Component {
  ENGINE_CLASS(SpellGameObject)
};

}  // namespace game::CombatSystem2D
