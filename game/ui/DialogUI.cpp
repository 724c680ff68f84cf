/*
 * Runs a dialog from building to removal. Builder creates it hidden, the setters fill its texts
 * and store its handlers, and ShowDialog reveals it and fades it in. A click on either answer only
 * runs its stored handler, so that handler must call HideDialog if the dialog is to close.
 * HideDialog starts the fade-out that ends in the object's destruction, and _hiding marks that
 * last stretch.
 */
#include "game/ui/DialogUI.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/flow/Tags.h"
#include "game/ui/Focus.h"
#include "game/ui/OnClickCall.h"

namespace game {

DialogUI* DialogUI::Builder(engine::Canvas* /*canvas*/) {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  engine::GameObject* go = rt->Instantiate(kTemplate, {}, {});
  DialogUI* dialog = go ? go->GetComponent<DialogUI>() : nullptr;
  if (!dialog) {
    // An instance without the component is of no use to the caller, so it is destroyed instead of
    // being left in the scene.
    if (go) {
      engine::Log::Error("DialogUI: template '", kTemplate, "' has no DialogUI");
      rt->Destroy(go);
    }
    return nullptr;
  }
  const auto& children = go->transform().children();
  // The template's first child becomes the container, replacing whatever the registered field
  // held. It stays inactive until ShowDialog, and Update ignores the dialog for that long.
  dialog->container = children.empty() ? nullptr : children.front()->gameObject();
  if (dialog->container) dialog->container->SetActive(false);
  return dialog;
}

void DialogUI::Awake() {
  // Only a canvas without a camera is set up here; one that already has a camera keeps both it and
  // its sorting layer.
  if (auto* canvas = GetComponent<engine::Canvas>(); canvas && !canvas->worldCamera) {
    canvas->worldCamera = engine::Camera::main();
    canvas->sortingLayerName = SortingLayers::DialogUI;
  }
}

std::string DialogUI::_Translated(const std::string& text) {
  engine::Log::Info("ORIGINAL ", text);
  engine::Log::Info("TRASLATED ", text);
  return text;
}

DialogUI* DialogUI::SetMessage(const std::string& text) {
  const std::string t = _Translated(text);
  if (messageText) messageText->text = t;
  // A button comes back only through its own setter, so a dialog with a single answer just leaves
  // the other setter out.
  if (positiveButton) positiveButton->gameObject()->SetActive(false);
  if (negativeButton) negativeButton->gameObject()->SetActive(false);
  return this;
}

DialogUI* DialogUI::SetTitle(const std::string& text) {
  const std::string t = _Translated(text);
  if (titleText) titleText->text = t;
  return this;
}

// Stores the handler, replacing any earlier one, and shows the button. An empty handler is
// allowed: the click then does nothing.
DialogUI* DialogUI::SetPositiveButton(const std::string& label, std::function<void()> handler) {
  handlePositiveClick = std::move(handler);
  const std::string t = _Translated(label);
  if (positiveButtonText) positiveButtonText->text = t;
  if (positiveButton) positiveButton->gameObject()->SetActive(true);
  return this;
}

DialogUI* DialogUI::SetNegativeButton(const std::string& label, std::function<void()> handler) {
  handleNegativeClick = std::move(handler);
  const std::string t = _Translated(label);
  if (negativeButtonText) negativeButtonText->text = t;
  if (negativeButton) negativeButton->gameObject()->SetActive(true);
  return this;
}

// Once a handler is set here, cancelling no longer hides the dialog by itself; the handler has to
// do it.
DialogUI* DialogUI::SetCancelButton(std::function<void()> handler) {
  handleCancelClick = std::move(handler);
  return this;
}

DialogUI* DialogUI::ShowDialog() {
  // The container goes active before the fade starts, because Update takes no input for the dialog
  // until then.
  if (container) container->SetActive(true);
  ExpandDialog();
  return this;
}

void DialogUI::ExpandDialog() { StartRoutine(_Expand()); }

// Falls back to the positive button when the negative one is missing or not interactable;
// FocusPage then looks for another usable button if that one cannot take the focus either.
engine::Routine DialogUI::_Expand() {
  // The safer answer takes the focus first.
  FocusPage(gameObject(), negativeButton && negativeButton->IsInteractable() ? negativeButton.Get() : positiveButton.Get());
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
}

void DialogUI::OnPositiveButtonClick() {
  if (handlePositiveClick) handlePositiveClick();
}

void DialogUI::OnNegativeButtonClick() {
  if (handleNegativeClick) handleNegativeClick();
}

void DialogUI::OnCancelButtonClick() {
  if (handleCancelClick) handleCancelClick();
  else HideDialog();
}

void DialogUI::HideDialog() {
  // Later calls are ignored, so a second click during the fade cannot start another fade and
  // another Destroy.
  if (_hiding) return;
  _hiding = true;
  // Switched off before the fade begins, so that the buttons stop answering while the dialog is
  // still visible.
  if (canvasFadeEffect)
    if (auto* group = canvasFadeEffect->canvasGroup.Get()) group->interactable = false;
  StartRoutine(_HideDialog());
}

engine::Routine DialogUI::_HideDialog() {
  // The object has to outlive the fade, so it is destroyed only afterwards; without a fade effect
  // that happens straight away.
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
  gameObject()->runtime().Destroy(gameObject());
}

void DialogUI::Update() {
  if (_hiding || !container || !container->activeInHierarchy()) return;
  // Takes the focus back if it has left the dialog or sits on a button that can no longer be used.
  if (!PageHasFocus(gameObject())) FocusPage(gameObject());
  if (engine::Input* input = engine::Input::Current(); input && input->GetButtonDown("Cancel")) OnCancelButtonClick();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::DialogUI, "DialogUI",
  r.Field("container", &game::DialogUI::container);
  r.Field("canvasFadeEffect", &game::DialogUI::canvasFadeEffect);
  r.Field("messageText", &game::DialogUI::messageText);
  r.Field("titleText", &game::DialogUI::titleText);
  r.Field("positiveButtonText", &game::DialogUI::positiveButtonText);
  r.Field("negativeButtonText", &game::DialogUI::negativeButtonText);
  r.Field("positiveButton", &game::DialogUI::positiveButton);
  r.Field("negativeButton", &game::DialogUI::negativeButton);)

namespace {
using game::BindAction;
using game::DialogUI;
// The value itself is not used: initialising it at program start binds the three click methods to
// their names. Renaming a method here must keep the string that click settings refer to.
const bool kActions = [] {
  BindAction<DialogUI, &DialogUI::OnPositiveButtonClick>("OnPositiveButtonClick");
  BindAction<DialogUI, &DialogUI::OnNegativeButtonClick>("OnNegativeButtonClick");
  BindAction<DialogUI, &DialogUI::OnCancelButtonClick>("OnCancelButtonClick");
  return true;
}();
}  // namespace
