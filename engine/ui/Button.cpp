/*
 * Turns UI state into a button's look and runs its listeners. ApplyTint writes one colour into the
 * target graphic's stateTint, which DrawColour multiplies into the graphic's own colour. Selection
 * is not stored here: the UI system holds it, and isSelected and Select go through that.
 */
#include "engine/ui/Button.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const Canvas* c = GetComponentInParent<Canvas>();
  // With no canvas above, no group can switch the button off, so its own flags decide.
  return !c || c->GroupInteractable(gameObject());
}

bool Button::isSelected() const {
  UISystem* ui = UISystem::Current();
  return ui && ui->selected() == this;
}

void Button::Select() {
  if (UISystem* ui = UISystem::Current()) ui->SetSelected(this);
}

void Button::Click() {
  if (!IsInteractable()) return;
  auto handlers = onClick;
  for (auto& h : handlers)
    if (h) h();
}

void Button::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // First match wins: a button both hovered and pressed gets pressedColor, and a disabled one gets
  // disabledColor whatever the pointer does.
  if (!IsInteractable()) g->stateTint = disabledColor;
  else if (pressed) g->stateTint = pressedColor;
  else if (hovered || isSelected()) g->stateTint = highlightedColor;
  else g->stateTint = normalColor;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Button, "Button",
  r.Field("interactable", &engine::Button::interactable);
  r.Field("normalColor", &engine::Button::normalColor);
  r.Field("highlightedColor", &engine::Button::highlightedColor);
  r.Field("pressedColor", &engine::Button::pressedColor);
  r.Field("disabledColor", &engine::Button::disabledColor);
  r.Field("focusColor", &engine::Button::focusColor);
  r.Field("showFocus", &engine::Button::showFocus);)
