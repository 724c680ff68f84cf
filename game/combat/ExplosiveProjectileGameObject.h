#pragma once
// A projectile that bursts into explosions explosionDelay seconds after its creation (not on
// a hit: hits do not stop it): one at its own position, or one per pivot explodesDelay apart.
#include <string>

#include "engine/audio/AudioClip.h"
#include <vector>

#include "game/combat/ProjectileGameObject.h"

namespace game::CombatSystem2D {

class ExplosiveProjectileGameObject : public ProjectileGameObject {
  ENGINE_CLASS(ExplosiveProjectileGameObject)
 public:
  std::string explosionPrefab;  // template path
  std::vector<engine::Ref<engine::GameObject>> pivots;
  float explodesDelay = 0.1f;
  // Stored only: the explosions use their own targets.
  LayerMask targetExplodeLayerMask;
  TagList targetExplodeTags;
  int targetExplodeOptions = 0;
  engine::AudioClipHandle explosionSfx;
  float explosionDelay = 0.2f;
  bool beginExplosion = false;
  bool exploded = false;

  void OnAwake() override;

 protected:
  void OnTargetHit() override {}
  void OnEndTargetHit() override {}
  void OnEndApplyDamage() override {}

 private:
  engine::Routine _Explode();
};

// The concrete explosive projectile of the templates.
class ExploitableProjectileController : public ExplosiveProjectileGameObject {
  ENGINE_CLASS(ExploitableProjectileController)
};

}  // namespace game::CombatSystem2D
