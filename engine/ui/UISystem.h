#pragma once
// Routes input to the UI each frame: pointer presses and releases to the topmost button
// under them (canvases by drawing order), arrows / d-pad / stick to the focus (the nearest
// selectable button in that direction, with key-repeat), Submit to the focused button and
// Cancel to whoever listens. Keys and pads only ever reach the top page (TopPage()): a page
// hidden under another one never takes the focus or a Submit. Build it after the Input
// service so it sees this frame's input.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

namespace engine {

class Canvas;

class UISystem : public System {
 public:
  explicit UISystem(Runtime& rt);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;
  static UISystem* Current();

  Button* selected() const { return _selected.Get(); }
  void SetSelected(Button* b);
  std::vector<std::function<void()>> onCancel;
  float repeatDelay = 0.4f, repeatInterval = 0.12f;

  // The topmost interactable button under a screen point (logical pixels, y down).
  Button* ButtonAt(Vec2 screen) const;
  // The nearest interactable button from `from` in direction dir (y up) on the same page;
  // buttons level with `from` across that direction come before diagonal ones. Null if none.
  Button* FindNeighbour(const Button* from, Vec2 dir) const;
  // The page that keys and pads talk to: the topmost root canvas (by drawing order) that is
  // navigable and holds an interactable button. Null when there is none.
  Canvas* TopPage() const;
  // `b` is interactable and lies on the top page.
  bool OnTopPage(const Button* b) const;

  void BeginFrame() override;
  void OnObjectDestroyed(GameObject* go) override;

 private:
  void _Navigate(Vec2 dir);
  std::vector<Canvas*> _CanvasesTopFirst() const;
  Runtime& _rt;
  Ref<Button> _selected;
  std::map<int64_t, Ref<Button>> _pressedBy;  // pointer id -> button pressed
  Vec2 _heldDir;
  float _repeatAt = 0;
  UISystem* _previous = nullptr;
};

// Centre of a button in screen pixels (y down) via its canvas; false outside any canvas.
bool ButtonScreenCentre(const Button* b, Vec2& out);
// The outermost canvas above `c` (its page); null outside any canvas.
Canvas* RootCanvasOf(const Component* c);

}  // namespace engine
