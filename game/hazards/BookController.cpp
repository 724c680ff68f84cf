/*
 * Slides a book along its parent's local x axis, blinks it, then deactivates the parent. Update
 * does the sliding and starts _Vanish once, guarded by reachedMaxRadius; _Vanish raises finishTask
 * for whoever polls GetFinishTask. ResetBook rewinds this state for another run but does not
 * reactivate anything.
 */
#include "game/hazards/BookController.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void BookController::SetWeaponHolder(IWeaponHolder* holder, engine::Component* holderComponent) {
  weaponHolder = holder;
  _holderComponent = holderComponent;
}

void BookController::ResetBook() {
  localPos = {};
  transform().SetLocalPosition(localPos);
  reachedMaxRadius = false;
  finishTask = false;
}

engine::GameObject* BookController::_Parent() const {
  engine::Transform* p = transform().parent();
  return p ? p->gameObject() : nullptr;
}

void BookController::Update() {
  engine::GameObject* parent = _Parent();
  // _holderComponent is tested before weaponHolder is called, because the raw pointer cannot tell
  // that its object was destroyed; both must stand for the same object.
  if (weaponHolder && _holderComponent && parent)
    if (engine::GameObject* h = weaponHolder->GetWeaponHolderGameObject())
      parent->transform().SetPosition(h->transform().position());
  // The parent goes on following the holder during the blinking; only the slide stops.
  if (reachedMaxRadius) return;
  const float parentAngle = parent ? parent->transform().eulerAngles().z : 0.f;
  transform().SetLocalEulerAngles({0, 0, parentAngle});
  localPos.x += gameObject()->runtime().time.deltaTime * speed;
  transform().SetLocalPosition(localPos);
  // With speed 1 and maxRadius 2 this is passed after about 2 s, so finishTask comes up about 6 s
  // after the start.
  if (localPos.x > maxRadius) {
    reachedMaxRadius = true;
    StartRoutine(_Vanish());
  }
}

// Without a parent the book hides itself.
engine::Routine BookController::_Vanish() {
  if (damageFeedbackEffect) damageFeedbackEffect->PlayBlinkDamageEffect();
  co_await engine::WaitForSeconds(kVanishSeconds);
  if (damageFeedbackEffect) damageFeedbackEffect->StopBlinkDamageEffect();
  finishTask = true;
  engine::GameObject* parent = _Parent();
  (parent ? parent : gameObject())->SetActive(false);
}

}  // namespace game

using game::BookController;
ENGINE_REGISTER_COMPONENT(BookController, "BookController",
  r.Field("damageFeedbackEffect", &BookController::damageFeedbackEffect);
  r.Field("maxRadius", &BookController::maxRadius);
  r.Field("speed", &BookController::speed);
  r.Field("finishTask", &BookController::finishTask);
  r.Field("localPos", &BookController::localPos);
  r.Field("reachedMaxRadius", &BookController::reachedMaxRadius);)
