#pragma once
// A clickable UI element: pointers (mouse, touch) click it by pressing and releasing over
// it; keyboard and pad users move the focus between buttons and confirm with Submit. The
// target graphic is tinted by state; the focused button gets a frame.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component {
  ENGINE_CLASS(Button)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: the first graphic on the object
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Color focusColor{1, 0.85f, 0.2f, 1};
  bool showFocus = true;

  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  // Runs the listeners (over a copy: a listener may add or remove others).
  void Click();

  // Interactable here and in every canvas group above, active and enabled.
  bool IsInteractable() const;
  bool isSelected() const;
  void Select();

  // Where the pointer and focus leave it; the UI system sets these.
  bool hovered = false, pressed = false;
  void ApplyTint();

  void Awake() override;
};

}  // namespace engine
