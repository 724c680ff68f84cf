/*
 * Passes animation requests to the animator and animation events to the actor. Requests by
 * identifier are turned into state names and remembered in currentAnimation, which filters
 * repeats. Events arrive in OnAnimationEvent by function name; Attack and UsePowerUp go on to the
 * receiver given to Initialize, while the pause and position functions act on this object. Without
 * an animator or a receiver, the calls that need it do nothing.
 */
#include "game/effects/AnimatorController.h"

#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace game {

// The null pointer is passed for its type alone, to select the table. If two names share a value,
// the first one wins.
std::string AnimationName(AnimationId id) {
  // Unqualified on purpose: finds the identifier name table wherever Identifiers.h declares it.
  for (const auto& [name, value] : EnumNamesOf(static_cast<AnimationId*>(nullptr)))
    if (value == id) return std::string(name);
  return {};
}

void AnimatorController::Awake() { animator = GetComponent<engine::Animator>(); }

engine::Animator* AnimatorController::_Animator() {
  if (!animator) animator = GetComponent<engine::Animator>();
  return animator.Get();
}

void AnimatorController::PlayAnimation(AnimationId animationId) {
  if (animationId == currentAnimation) return;
  engine::Animator* a = _Animator();
  // Leaving before currentAnimation is set lets the same request succeed later, once there is an
  // animator.
  if (!a) return;
  a->Play(AnimationName(animationId));
  currentAnimation = animationId;
}

void AnimatorController::PlayAnimation(const engine::AnimationClip* animation) {
  if (!animation) return;
  if (engine::Animator* a = _Animator()) a->Play(animation->name);
}

void AnimatorController::Initialize(IAnimatorController* receiver) {
  _receiver = receiver;
  // A receiver that is also a component is watched through a Ref. The flag tells "not a component"
  // from "component now destroyed", since both leave the Ref empty. Passing null detaches the
  // receiver.
  auto* owner = dynamic_cast<engine::Component*>(receiver);
  _receiverOwner = owner;
  _receiverTracked = owner != nullptr;
}

IAnimatorController* AnimatorController::animatorController() const {
  if (_receiverTracked && !_receiverOwner) return nullptr;
  return _receiver;
}

void AnimatorController::Attack() {
  if (IAnimatorController* r = animatorController()) r->OnAnimationAttack();
}

void AnimatorController::UsePowerUp() {
  if (IAnimatorController* r = animatorController()) r->OnUsePowerUp();
}

void AnimatorController::PauseAnimation() {
  if (engine::Animator* a = _Animator()) a->speed = 0;
}

void AnimatorController::UnpauseAnimation() {
  if (engine::Animator* a = _Animator()) a->speed = 1;
}

void AnimatorController::ChangeLocalPosition(const std::string& position) {
  std::vector<std::string_view> pieces;
  std::string_view rest = position;
  // For "0.5,-1" the loop takes "0.5" and leaves "-1", which is added after it. Pieces after the
  // second are ignored, so "1,2,3" moves to (1, 2).
  for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
    pieces.push_back(rest.substr(0, comma));
  pieces.push_back(rest);
  if (!cultureInfo) cultureInfo = NumberFormat::CurrentWithDotDecimal();
  if (pieces.size() < 2) return;
  std::optional<float> x = ParseNumber(pieces[0], *cultureInfo);
  std::optional<float> y = ParseNumber(pieces[1], *cultureInfo);
  if (!x || !y) return;
  transform().SetLocalPosition({*x, *y, 0});
}

void AnimatorController::ChangeLocalPositionX(float x) {
  transform().SetLocalPosition({x, transform().localPosition().y, 0});
}

void AnimatorController::ChangeLocalPositionY(float y) {
  transform().SetLocalPosition({transform().localPosition().x, y, 0});
}

// True means the name is known, even if the call had no effect. An argument that is not a float
// counts as 0 for the X and Y functions, while a ChangeLocalPosition event without text moves
// nothing.
bool AnimatorController::OnAnimationEvent(const std::string& function, const engine::AnimationEventArg& arg) {
  const float* number = std::get_if<float>(&arg);
  const std::string* text = std::get_if<std::string>(&arg);
  if (function == "Attack") Attack();
  else if (function == "UsePowerUp") UsePowerUp();
  else if (function == "PauseAnimation") PauseAnimation();
  else if (function == "UnpauseAnimation") UnpauseAnimation();
  else if (function == "ChangeLocalPosition") ChangeLocalPosition(text ? *text : std::string());
  else if (function == "ChangeLocalPositionX") ChangeLocalPositionX(number ? *number : 0.f);
  else if (function == "ChangeLocalPositionY") ChangeLocalPositionY(number ? *number : 0.f);
  else return false;
  return true;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::AnimatorController, "AnimatorController",
  r.Field("currentAnimation", &game::AnimatorController::currentAnimation);)
