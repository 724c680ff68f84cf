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

Button* UISystem::ButtonAt(Vec2 screen) const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : _rt.FindObjectsOfType<Canvas>())
    if (c->OverlayActive()) canvases.push_back(c);
  // Topmost first: the reverse of the drawing order.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    if (a->OverlaySortingLayer() != b->OverlaySortingLayer()) return a->OverlaySortingLayer() > b->OverlaySortingLayer();
    return a->sortingOrder > b->sortingOrder;
  });
  for (Canvas* c : canvases) {
    std::vector<Graphic*> hits = c->Raycast(screen);
    if (hits.empty()) continue;
    // The topmost graphic takes the pointer, whether or not a button owns it.
    Button* b = hits.front()->GetComponentInParent<Button>();
    return b && b->IsInteractable() ? b : nullptr;
  }
  return nullptr;
}

Button* UISystem::FindNeighbour(const Button* from, Vec2 dir) const {
  Vec2 origin;
  if (!ButtonScreenCentre(from, origin)) return nullptr;
  Vec2 d{dir.x, -dir.y};  // screen y grows downwards
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : _rt.FindObjectsOfType<Button>()) {
    if (b == from || !b->IsInteractable()) continue;
    Vec2 p;
    if (!ButtonScreenCentre(b, p)) continue;
    Vec2 delta = p - origin;
    float along = Vec2::Dot(d, delta);
    if (along <= 0) continue;
    // Favour buttons straight ahead and near: cos(angle) / distance.
    float score = along / delta.SqrLength();
    if (score > bestScore) {
      bestScore = score;
      best = b;
    }
  }
  return best;
}

void UISystem::_Navigate(Vec2 dir) {
  Button* cur = _selected.Get();
  if (!cur || !cur->IsInteractable()) {
    for (Button* b : _rt.FindObjectsOfType<Button>())
      if (b->IsInteractable()) {
        _selected = b;
        return;
      }
    return;
  }
  if (Button* n = FindNeighbour(cur, dir)) _selected = n;
}

void UISystem::BeginFrame() {
  Input* input = Input::Current();
  if (_selected && !_selected->IsInteractable()) _selected.Reset();
  std::vector<Button*> buttons = _rt.FindObjectsOfType<Button>();
  for (Button* b : buttons) b->hovered = b->pressed = false;
  if (input) {
    std::vector<Ref<Button>> clicks;
    for (const Pointer& p : input->pointers()) {
      Button* under = ButtonAt(p.position);
      if (under) under->hovered = true;
      if (p.down) _pressedBy[p.id] = under;
      if (p.up) {
        Button* pressedOn = _pressedBy[p.id].Get();
        if (pressedOn && pressedOn == under) clicks.emplace_back(under);
        _pressedBy.erase(p.id);
      }
    }
    for (auto& [id, b] : _pressedBy)
      if (b) b->pressed = true;
    // Keyboard and pad: a direction moves once, then repeats while held.
    Vec2 axis{input->GetAxis("Horizontal"), input->GetAxis("Vertical")};
    Vec2 dir;
    if (std::fabs(axis.x) >= 0.5f || std::fabs(axis.y) >= 0.5f)
      dir = std::fabs(axis.x) >= std::fabs(axis.y) ? Vec2{mathf::Sign(axis.x), 0} : Vec2{0, mathf::Sign(axis.y)};
    float now = static_cast<float>(_rt.time.unscaledTime);
    if (dir.SqrLength() > 0) {
      if (dir != _heldDir) {
        _Navigate(dir);
        _repeatAt = now + repeatDelay;
      } else if (now >= _repeatAt) {
        _Navigate(dir);
        _repeatAt = now + repeatInterval;
      }
    }
    _heldDir = dir;
    if (input->GetButtonDown("Submit") && _selected) clicks.push_back(_selected);
    for (auto& r : clicks)
      if (Button* b = r.Get()) b->Click();
    if (input->GetButtonDown("Cancel")) {
      auto handlers = onCancel;
      for (auto& h : handlers)
        if (h) h();
    }
  }
  for (Button* b : _rt.FindObjectsOfType<Button>()) b->ApplyTint();
}

}  // namespace engine
