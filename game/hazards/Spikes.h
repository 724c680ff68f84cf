#pragma once
// Spikes that pop out of the floor on a cycle. After activationDelay the cycle runs as the
// template starts it (showSpikes or hideSpikes set): shown and deadly for activeDuration, hidden
// and harmless for desactiveDuration. Each showing resets the collider, so whoever stands on the
// spikes is reported as entering again and killed. Objects tagged "Player" or "Enemy" die through
// their IDamage.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Spikes : public engine::Component {
  ENGINE_CLASS(Spikes)
 public:
  float activationDelay = 1;
  float activeDuration = 1;
  float desactiveDuration = 1;
  engine::Ref<engine::Animator> animator;  // optional: without one the cycle runs unseen
  bool active = false;
  bool showSpikes = false;
  bool hideSpikes = false;
  bool canApplyDamage = false;
  engine::AudioClipHandle showSfx;  // optional: played at each showing

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine _Activate();
  engine::Routine _Show();
  engine::Routine _Hide();
  void _ResetCollider();
  void _Play(const char* state);
};

}  // namespace game
