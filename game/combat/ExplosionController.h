#pragma once
// A blast area: damages every valid target once per entry (it does not reset its collider)
// and removes itself autoDesactivateDelay seconds after being enabled.
#include <string>

#include "engine/audio/AudioClip.h"

#include "engine/core/Component.h"
#include "game/combat/TargetFilter.h"

namespace game::CombatSystem2D {

class ExplosionController : public engine::Component {
  ENGINE_CLASS(ExplosionController)
 public:
  engine::AudioClipHandle initSfx;
  float autoDesactivateDelay = 1;
  LayerMask targetDamageLayerMask;
  TagList targetDamageTags;
  int targetDamageOptions = 0;
  int damagePoints = 10;
  bool autoDesactivateRunning = false;

  void Disable();
  void OnPreActivatationPoolObject() {}
  void OnStartPoolObject() { StartRoutine(_RunAutodesactivation()); }
  void OnPostActivatationPoolObject() { StartRoutine(_RunAutodesactivation()); }

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  void _Damage(const ContactTarget& t);
  engine::Routine _RunAutodesactivation();
};

}  // namespace game::CombatSystem2D
