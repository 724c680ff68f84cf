/*
 * Keeps one set of on-screen touch controls and ties the input service's touch mode to its
 * lifetime. Awake settles which instance survives, gives its canvas a camera and turns touch on;
 * destroying that instance, as HideControls does, turns touch off again through OnDestroy.
 */
#include "game/player/JoysticksUIController.h"

#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/flow/Tags.h"
#include "game/player/PlayerServices.h"

namespace game {

namespace {
engine::Ref<JoysticksUIController>& Cache() {
  static engine::Ref<JoysticksUIController> cache;
  return cache;
}
}  // namespace

JoysticksUIController* JoysticksUIController::instance() {
  return engine::SingletonAccess(Cache(), {.templatePath = "UI/AndroidControls"});
}

void JoysticksUIController::Awake() {
  // The accessor finds this very component when none is cached, so the controls are not
  // kept over scene loads: the hero's input builds them again in the next scene.
  JoysticksUIController* found = instance();
  if (!found) {
    Cache() = this;
    gameObject()->runtime().DontDestroyOnLoad(gameObject());
  } else if (found != this) {
    // A duplicate leaves before touch is enabled, so its `_touchOn` stays false and its OnDestroy
    // does not switch off the surviving instance's touch input.
    gameObject()->runtime().Destroy(gameObject());
    return;
  }
  // A canvas that already has a camera keeps both that camera and its sorting layer.
  if (auto* canvas = GetComponent<engine::Canvas>(); canvas && !canvas->worldCamera) {
    canvas->worldCamera = engine::Camera::main();
    canvas->sortingLayerName = SortingLayers::UIControls;
  }
  if (engine::Input* input = engine::Input::Current()) {
    input->SetTouchEnabled(true);
    _touchOn = true;
  }
}

void JoysticksUIController::OnDestroy() {
  if (!_touchOn) return;
  if (engine::Input* input = engine::Input::Current()) input->SetTouchEnabled(false);
}

void JoysticksUIController::HideControls() { gameObject()->runtime().Destroy(gameObject()); }

// Only plays the fade, if an effect is linked; unlike HideControls it leaves the object and touch
// input in place.
engine::Routine JoysticksUIController::_HideControls() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::JoysticksUIController, "JoysticksUIController",
  r.Field("canvasFadeEffect", &game::JoysticksUIController::canvasFadeEffect);)
