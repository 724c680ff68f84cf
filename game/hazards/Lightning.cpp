/*
 * Lights fires in sequence when the strike's animation event arrives, and runs each fire's life.
 * The controller only activates the fire objects; being enabled starts a fire's own routine. That
 * routine deactivates the object at its end, so the next strike can light it again.
 */
#include "game/hazards/Lightning.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace game {

void LightningController::OnAnimationAttack() {
  StartRoutine(_Fires());
  StartRoutine(_Pause());
}

bool LightningController::OnAnimationEvent(const std::string& function, const engine::AnimationEventArg&) {
  if (function != "OnAnimationAttack") return false;
  OnAnimationAttack();
  return true;
}

engine::Routine LightningController::_Fires() {
  // The right list sets the count and the timing: three entries light at 0.1, 0.2 and 0.3 s, and
  // an empty right entry still takes its interval.
  for (size_t i = 0; i < rightFires.size(); ++i) {
    co_await engine::WaitForSeconds(kFireInterval);
    if (rightFires[i]) rightFires[i]->SetActive(true);
    if (i < leftFires.size() && leftFires[i]) leftFires[i]->SetActive(true);
  }
}

engine::Routine LightningController::_Pause() { co_await engine::WaitForSeconds(kFireInterval); }

// Kept from Awake because _Burn leaves the scale at minScaleY, and later burns must start from the
// original height.
void LightningFireController::Awake() { iniScaleY = transform().localScale().y; }

void LightningFireController::OnEnable() {
  if (gameObject()->activeInHierarchy()) StartRoutine(_Burn());
}

void LightningFireController::_SetScaleY(float y) { transform().SetLocalScale({1, y, 1}); }

engine::Routine LightningFireController::_Burn() {
  // Growth goes by frames, not seconds: from 0 to a maxScaleY of 2 takes about 21 frames.
  for (float s = iniScaleY;; s += kStep) {
    if (transform().localScale().y >= maxScaleY) {
      _SetScaleY(maxScaleY);
      break;
    }
    _SetScaleY(s);
    co_await engine::NextFrame();
  }
  co_await engine::WaitForSeconds(kHold);
  // Shrinking stops near minScaleY + 0.3; after the hold the rest goes in one step.
  for (float s = transform().localScale().y; transform().localScale().y > minScaleY + 0.3f; s -= kStep) {
    _SetScaleY(s);
    co_await engine::NextFrame();
  }
  co_await engine::WaitForSeconds(kHold);
  _SetScaleY(minScaleY);
  gameObject()->SetActive(false);
}

}  // namespace game

using game::LightningController;
using game::LightningFireController;
ENGINE_REGISTER_COMPONENT(LightningController, "LightningController",
  r.Field("rightFires", &LightningController::rightFires);
  r.Field("leftFires", &LightningController::leftFires);
  r.Field("sfxEffect", &LightningController::sfxEffect);)
ENGINE_REGISTER_COMPONENT(LightningFireController, "LightningFireController",
  r.Field("maxScaleY", &LightningFireController::maxScaleY);
  r.Field("minScaleY", &LightningFireController::minScaleY);
  r.Field("iniScaleY", &LightningFireController::iniScaleY);)
