#pragma once
// The base of everything that hurts by touching (projectiles, spells, summons). Every contact
// resets the object's own collider, so something that stays in contact is reported as
// entering again on a later physics step and can be hit again.
#include <string>

#include "engine/audio/AudioClip.h"

#include "engine/core/Component.h"
#include "game/combat/TargetFilter.h"

namespace game::CombatSystem2D {

class CollideableGameObject : public engine::Component {
  ENGINE_CLASS(CollideableGameObject)
 public:
  std::string impactEffect;  // template path
  engine::AudioClipHandle initialSfx;
  engine::AudioClipHandle impactSfx;
  int damagePoints = 10;
  LayerMask targetLayerMask;
  TagList targetTags;
  bool appliedDamage = false;
  bool hitted = false;
  bool canApplyDamage = true;

  // The creator (launcher, summoner) hands over its targets (the tag list by reference) and damage.
  void InitializeComponent(const TagList& tags, LayerMask mask, int damage);
  void SetDamagePoints(int damage) { damagePoints = damage; }

  // The hit: hooks, impact effect, damage through the target's IDamageReporter if it has one.
  void ApplyDamage(engine::GameObject* target);

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 protected:
  virtual void OnTargetHit() = 0;
  virtual void OnBeginApplyDamage() {}
  virtual void OnEndApplyDamage() {}
  virtual void OnEndTargetHit() {}

 private:
  void _ResetContacts();
};

}  // namespace game::CombatSystem2D
