#pragma once
// AnimatorController: how every animated actor (hero, enemies, dragons, portals, doors)
// switches its animator's state. States are named after AnimationId values; asking for the
// identifier already asked for is dropped, so per-frame callers never restart their state.
// To restart the current state, ask for Idle and then the state again in the same frame.
// Animation events call Attack, UsePowerUp, PauseAnimation, UnpauseAnimation and the
// ChangeLocalPosition family at marked frames.
#include <optional>
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/effects/IAnimatorController.h"
#include "game/effects/NumberText.h"
#include "game/flow/Identifiers.h"

namespace game {

// The animator state name of an identifier ("Attack" for 3, "StopRun" for 39); empty for a
// number that names no identifier.
std::string AnimationName(AnimationId id);

class AnimatorController : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_CLASS(AnimatorController)

 public:
  AnimationId currentAnimation = AnimationId::Idle;
  engine::Ref<engine::Animator> animator;
  // Built on the first ChangeLocalPosition and kept.
  std::optional<NumberFormat> cultureInfo;

  void PlayAnimation(AnimationId animationId);
  // Plays the state named like the clip; no same-state guard, currentAnimation unchanged.
  void PlayAnimation(const engine::AnimationClip* animation);
  // Replaces any earlier receiver. A receiver that is a component is dropped when destroyed;
  // any other receiver must outlive this component.
  void Initialize(IAnimatorController* receiver);
  IAnimatorController* animatorController() const;

  void Attack();
  void UsePowerUp();
  void PauseAnimation();
  // Always speed 1, not the speed before the pause.
  void UnpauseAnimation();
  // "x,y" with "." as the decimal point on any device; malformed text is ignored silently.
  void ChangeLocalPosition(const std::string& position);
  void ChangeLocalPositionX(float x);
  void ChangeLocalPositionY(float y);

  void Awake() override;
  bool OnAnimationEvent(const std::string& function, const engine::AnimationEventArg& arg) override;

 private:
  engine::Animator* _Animator();
  engine::Ref<engine::Component> _receiverOwner;
  IAnimatorController* _receiver = nullptr;
  bool _receiverTracked = false;
};

}  // namespace game
