/*
 * Turns each frame's pointers, axes and buttons into hover, press, focus and click on UI buttons.
 * BeginFrame does it in a fixed order: it clears the old flags, resolves pointers, moves the
 * focus, then runs the collected clicks and the cancel handlers, and tints last. Pointers go by
 * what is drawn on top at their position, while focus and Submit are confined to the page TopPage
 * picks. Buttons are held through Ref between steps, as click handlers may destroy them.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
UISystem* g_current = nullptr;
}

bool ButtonScreenCentre(const Button* b, Vec2& out) {
  const Canvas* c = b->GetComponentInParent<Canvas>();
  if (!c) return false;
  SDL_FRect r = c->ToScreen(c->BoxOf(b->gameObject()));
  out = {r.x + r.w / 2, r.y + r.h / 2};
  return true;
}

// Climbs from a nested canvas to the next one above it until it meets a root canvas.
Canvas* RootCanvasOf(const Component* c) {
  Canvas* canvas = c ? c->GetComponentInParent<Canvas>() : nullptr;
  while (canvas && !canvas->isRootCanvas()) canvas = canvas->transform().parent()->gameObject()->GetComponentInParent<Canvas>();
  return canvas;
}

namespace {
bool ScreenRect(const Button* b, SDL_FRect& out) {
  const Canvas* c = b->GetComponentInParent<Canvas>();
  if (!c) return false;
  out = c->ToScreen(c->BoxOf(b->gameObject()));
  return true;
}
// How far two spans [a0, a0 + aw] and [b0, b0 + bw] overlap; negative when apart.
float Overlap(float a0, float aw, float b0, float bw) { return std::min(a0 + aw, b0 + bw) - std::max(a0, b0); }
}  // namespace

// The newest system becomes current and remembers the one before it for the destructor to put
// back, so nested systems must be destroyed in reverse order.
UISystem::UISystem(Runtime& rt) : _rt(rt) {
  _previous = g_current;
  g_current = this;
  rt.AddSystem(this);
}

UISystem::~UISystem() {
  _rt.RemoveSystem(this);
  if (g_current == this) g_current = _previous;
}

UISystem* UISystem::Current() { return g_current; }

void UISystem::SetSelected(Button* b) { _selected = b; }

void UISystem::OnObjectDestroyed(GameObject* go) {
  if (_selected && _selected->gameObject() == go) _selected.Reset();
}

std::vector<Canvas*> UISystem::_CanvasesTopFirst() const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : _rt.FindObjectsOfType<Canvas>())
    if (c->OverlayActive()) canvases.push_back(c);
  // The reverse of the drawing order.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    // The sorting layer decides first and sortingOrder only breaks ties within a layer.
    if (a->OverlaySortingLayer() != b->OverlaySortingLayer()) return a->OverlaySortingLayer() > b->OverlaySortingLayer();
    return a->sortingOrder > b->sortingOrder;
  });
  return canvases;
}

Button* UISystem::ButtonAt(Vec2 screen) const {
  for (Canvas* c : _CanvasesTopFirst()) {
    std::vector<Graphic*> hits = c->Raycast(screen);
    // A canvas with no graphic hit lets the pointer through to the next one below.
    if (hits.empty()) continue;
    // The topmost graphic takes the pointer, whether or not a button owns it.
    Button* b = hits.front()->GetComponentInParent<Button>();
    // A disabled button still blocks: the answer is null, not a button on a lower canvas.
    return b && b->IsInteractable() ? b : nullptr;
  }
  return nullptr;
}

// Nested canvases never match here, since RootCanvasOf returns only root ones.
Canvas* UISystem::TopPage() const {
  std::vector<Canvas*> canvases = _CanvasesTopFirst();
  std::vector<Button*> buttons = _rt.FindObjectsOfType<Button>();
  for (Canvas* c : canvases) {
    if (!c->navigable) continue;
    for (Button* b : buttons)
      if (b->IsInteractable() && RootCanvasOf(b) == c) return c;
  }
  return nullptr;
}

bool UISystem::OnTopPage(const Button* b) const {
  Canvas* top = TopPage();
  return b && top && b->IsInteractable() && RootCanvasOf(b) == top;
}

// Compares button centres in screen space. Pressing right from an 80 x 30 button centred at (100,
// 100), one of the same size at (300, 105) shares its row and wins over one at (160, 140),
// although that is nearer.
Button* UISystem::FindNeighbour(const Button* from, Vec2 dir) const {
  SDL_FRect origin;
  if (!ScreenRect(from, origin)) return nullptr;
  const Canvas* page = RootCanvasOf(from);
  const bool horizontal = dir.x != 0;
  // Makes `along` positive in the pressed direction: for up the sign is -1, so a button 50 pixels
  // higher gives -1 * -50 = 50.
  const float sign = horizontal ? mathf::Sign(dir.x) : -mathf::Sign(dir.y);  // screen y grows downwards
  const Vec2 o{origin.x + origin.w / 2, origin.y + origin.h / 2};
  // Level with `from` (its row for left and right, its column for up and down) beats any
  // diagonal: then the nearest along the direction, then the least off its line.
  Button* best = nullptr;
  bool bestLevel = false;
  float bestAlong = 0, bestAcross = 0;
  for (Button* b : _rt.FindObjectsOfType<Button>()) {
    if (b == from || !b->IsInteractable() || RootCanvasOf(b) != page) continue;
    SDL_FRect r;
    if (!ScreenRect(b, r)) continue;
    const Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    const float along = sign * (horizontal ? p.x - o.x : p.y - o.y);
    // Buttons behind, or exactly abreast of, the origin are no candidates.
    if (along <= 0) continue;
    const float across = std::fabs(horizontal ? p.y - o.y : p.x - o.x);
    // Off-line candidates must lie within 45 degrees of the direction.
    const bool level = horizontal ? Overlap(origin.y, origin.h, r.y, r.h) > 0 : Overlap(origin.x, origin.w, r.x, r.w) > 0;
    // 30 along and 40 across is refused; 40 along and 30 across is kept.
    if (!level && across > along) continue;
    const bool better = !best || (level && !bestLevel) ||
                        (level == bestLevel && (along < bestAlong || (along == bestAlong && across < bestAcross)));
    if (!better) continue;
    best = b;
    bestLevel = level;
    bestAlong = along;
    bestAcross = across;
  }
  return best;
}

void UISystem::_Navigate(Vec2 dir) {
  Button* cur = _selected.Get();
  if (!OnTopPage(cur)) {
    // The first press on a page only puts the focus on it.
    Canvas* top = TopPage();
    for (Button* b : _rt.FindObjectsOfType<Button>())
      if (top && b->IsInteractable() && RootCanvasOf(b) == top) {
        _selected = b;
        return;
      }
    return;
  }
  if (Button* n = FindNeighbour(cur, dir)) _selected = n;
}

void UISystem::BeginFrame() {
  Input* input = Input::Current();
  // A focused button that stopped being interactable loses the focus before any key is handled.
  if (_selected && !_selected->IsInteractable()) _selected.Reset();
  std::vector<Button*> buttons = _rt.FindObjectsOfType<Button>();
  for (Button* b : buttons) b->hovered = b->pressed = false;
  if (input) {
    // Clicks are collected first and run after the pointer and focus work, so handlers cannot
    // change the buttons while hits are being resolved.
    std::vector<Ref<Button>> clicks;
    for (const Pointer& p : input->pointers()) {
      Button* under = ButtonAt(p.position);
      if (under) under->hovered = true;
      // Stored even when null, so a press that began off any button cannot click one it is
      // released over.
      if (p.down) _pressedBy[p.id] = under;
      if (p.up) {
        Button* pressedOn = _pressedBy[p.id].Get();
        if (pressedOn && pressedOn == under) clicks.emplace_back(under);
        _pressedBy.erase(p.id);
      }
    }
    // A button stays pressed while its pointer is held, even if the pointer has slid off it.
    for (auto& [id, b] : _pressedBy)
      if (b) b->pressed = true;
    // Keyboard and pad: a direction moves once, then repeats while held.
    Vec2 axis{input->GetAxis("Horizontal"), input->GetAxis("Vertical")};
    // Below half deflection there is no direction, and the stronger axis wins, horizontal on a
    // tie: (0.3, -0.7) gives (0, -1).
    Vec2 dir;
    if (std::fabs(axis.x) >= 0.5f || std::fabs(axis.y) >= 0.5f)
      dir = std::fabs(axis.x) >= std::fabs(axis.y) ? Vec2{mathf::Sign(axis.x), 0} : Vec2{0, mathf::Sign(axis.y)};
    float now = static_cast<float>(_rt.time.unscaledTime);
    if (dir.SqrLength() > 0) {
      if (dir != _heldDir) {
        _Navigate(dir);
        // With the default timings, a direction held from 1.0 s moves at 1.0, at 1.4 and then
        // about every 0.12 s.
        _repeatAt = now + repeatDelay;
      } else if (now >= _repeatAt) {
        _Navigate(dir);
        _repeatAt = now + repeatInterval;
      }
    }
    // Stored when zero too, so letting go makes the next press count as new.
    _heldDir = dir;
    // Tested after navigation, so Submit in the same frame goes to the newly focused button.
    if (input->GetButtonDown("Submit") && OnTopPage(_selected.Get())) clicks.push_back(_selected);
    for (auto& r : clicks)
      if (Button* b = r.Get()) b->Click();
    if (input->GetButtonDown("Cancel")) {
      // A copy, so a handler may add or remove listeners while the loop runs.
      auto handlers = onCancel;
      for (auto& h : handlers)
        if (h) h();
    }
  }
  // Searched again because the handlers above may have created or destroyed buttons.
  for (Button* b : _rt.FindObjectsOfType<Button>()) b->ApplyTint();
}

}  // namespace engine
