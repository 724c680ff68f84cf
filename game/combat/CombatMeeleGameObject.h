#pragma once
// A melee weapon: a hit box on a child of its wielder, opened for a short window, that damages
// the first valid target it touches and then stays spent until re-armed (EnableCollider, i.e.
// Attack(duration)), unless forceEnableForever. Used by the enemies' melee, dash and jump
// attacks and by the companion dragons.
#include <string>

#include "engine/audio/AudioClip.h"
#include <vector>

#include "engine/core/Ref.h"
#include "game/combat/CombatGameObject.h"
#include "game/flow/Reporters.h"

namespace engine {
class Collider2D;
}

namespace game::CombatSystem2D {

class CombatMeeleGameObject : public CombatGameObject, public ISceneStateReporter {
  ENGINE_CLASS(CombatMeeleGameObject)
 public:
  std::string TAG_LOG = "CombatMeeleGameObject";
  float attackDelay = 0.4f;
  float attackDuration = 0.3f;
  engine::Ref<engine::GameObject> feedbackEffect;
  engine::Ref<engine::GameObject> damageEffect;
  engine::Ref<engine::Collider2D> _collider;
  bool appliedDamage = false;
  bool forceEnableForever = false;
  engine::AudioClipHandle weaponSfx;
  engine::Vec2 damageOffset;
  std::vector<engine::Ref<engine::GameObject>> appliedDamageObjects;
  bool takeFromTarget = false;
  std::string impactEffectPrefab;
  bool putEffectOnTarget = false;
  engine::Ref<engine::GameObject> targetDamage;
  engine::Ref<engine::GameObject> parentGameObject;

  void Initialize(IDamageReporter* listener, engine::GameObject* holder) override;
  void Attack() override;
  void Attack(float delay, float duration);
  // Re-arms the weapon and opens the hit box for `duration`.
  void Attack(float duration);
  void StopAttack() override;
  void StopAttack(float delay) override;
  void ForceDisable() override;

  void EnableCollider();
  void EnableCollider(float delay);
  void DisableCollider(float delay);
  void SetTargetDamage(engine::GameObject* target);
  void SetImpactEffectPrefab(const std::string& path) { impactEffectPrefab = path; }
  void ApplyDamage(engine::GameObject* target);

  void OnLoadSceneStart() override;
  void OnNewSceneLoaded() override {}

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  engine::Routine _Attack(float delay, float duration);
  engine::Routine _EnableLater(float delay);
  engine::Routine _DisableLater(float delay);
  void _SetHitBox(bool on);
  void _Reattach();
};

}  // namespace game::CombatSystem2D
