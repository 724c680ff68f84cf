#pragma once
// A lightning strike: an animation event lights pairs of fires outwards, one pair every 0.1 s;
// each fire grows to maxScaleY, holds 0.2 s, shrinks, and switches itself off.
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The strike's clip marks its frame with the event "OnAnimationAttack".
class LightningController : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_CLASS(LightningController)
 public:
  static constexpr float kFireInterval = 0.1f;

  std::vector<engine::Ref<engine::GameObject>> rightFires;
  std::vector<engine::Ref<engine::GameObject>> leftFires;  // a missing left partner is skipped
  engine::AudioClipHandle sfxEffect;

  void OnAnimationAttack();
  void Attack() {}
  void OnUsePowerUp() {}
  bool OnAnimationEvent(const std::string& function, const engine::AnimationEventArg& arg) override;

 private:
  engine::Routine _Fires();
  engine::Routine _Pause();
};

class LightningFireController : public engine::Component {
  ENGINE_CLASS(LightningFireController)
 public:
  static constexpr float kStep = 0.1f;
  static constexpr float kHold = 0.2f;

  float maxScaleY = 2;
  float minScaleY = 0;
  float iniScaleY = 0;

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine _Burn();
  void _SetScaleY(float y);
};

}  // namespace game
