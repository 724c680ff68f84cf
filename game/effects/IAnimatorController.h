#pragma once
// Receiver of the two moments an animation marks for its actor: the attack's hit frame and
// the power-up's use frame. Registered on an AnimatorController with Initialize.
namespace game {

class IAnimatorController {
 public:
  virtual ~IAnimatorController() = default;
  virtual void OnUsePowerUp() = 0;
  virtual void OnAnimationAttack() = 0;
};

}  // namespace game
