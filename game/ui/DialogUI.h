#pragma once
// A small modal dialog built in one chain:
//   DialogUI::Builder(canvas)->SetMessage("Do you want to exit?")->SetTitle("Exit Game")
//       ->SetPositiveButton("Yes", onYes)->SetNegativeButton("No", onNo)->ShowDialog();
// SetMessage hides both buttons, so it must come before the button setters. The dialog is
// built from "UI/Dialogs/DialogUI" and lives until HideDialog has faded it out.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/effects/CanvasFadeEffect.h"

namespace game {

class DialogUI : public engine::Component {
  ENGINE_CLASS(DialogUI)
 public:
  static constexpr const char* kTemplate = "UI/Dialogs/DialogUI";

  engine::Ref<engine::GameObject> container;
  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> positiveButtonText;
  engine::Ref<engine::Text> negativeButtonText;
  engine::Ref<engine::Button> positiveButton;
  engine::Ref<engine::Button> negativeButton;
  std::function<void()> handlePositiveClick;
  std::function<void()> handleNegativeClick;
  std::function<void()> handleCancelClick;

  // Null (with the template's error logged) when the dialog cannot be built. `canvas` is
  // not used: the dialog brings its own.
  static DialogUI* Builder(engine::Canvas* canvas = nullptr);
  DialogUI* SetMessage(const std::string& text);
  DialogUI* SetTitle(const std::string& text);
  DialogUI* SetPositiveButton(const std::string& label, std::function<void()> handler);
  DialogUI* SetNegativeButton(const std::string& label, std::function<void()> handler);
  DialogUI* SetCancelButton(std::function<void()> handler);
  DialogUI* ShowDialog();
  void ExpandDialog();
  void OnPositiveButtonClick();
  void OnNegativeButtonClick();
  // Cancel (Escape, the pad's back button) ends up here too.
  void OnCancelButtonClick();
  void HideDialog();
  bool hiding() const { return _hiding; }

  void Awake() override;
  void Update() override;

 private:
  static std::string _Translated(const std::string& text);
  engine::Routine _HideDialog();
  engine::Routine _Expand();
  bool _hiding = false;
};

}  // namespace game
