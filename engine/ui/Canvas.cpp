/*
 * Lays out an object tree in canvas units with y up, draws it, and finds what lies under a
 * pointer. scaleFactor ties those units to pixels for layout, drawing and hit tests alike. _Draw
 * and _Collect walk the tree in the same order, carrying box and group state down from the root,
 * whereas BoxOf and the Group methods climb from one object. A placement or group rule changed in
 * one direction has to change in the other too.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Button.h"

namespace engine {

ENGINE_ENUM_NAMES(CanvasRenderMode, {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                     {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}});

// The smaller ratio makes the reference area fit: a 1280 by 1024 screen against 960 by 540 gives
// min(1.33, 1.90) = 1.33, and so a root box of 960 by 768. The lower bound keeps divisions by this
// factor finite when the screen has no size.
float Canvas::scaleFactor() const {
  float sx = static_cast<float>(Screen::width()) / std::max(1.f, referenceResolution.x);
  float sy = static_cast<float>(Screen::height()) / std::max(1.f, referenceResolution.y);
  return std::max(1e-4f, std::min(sx, sy));
}

UIBox Canvas::rootBox() const {
  float k = scaleFactor();
  return {{0, 0}, {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k}};
}

// Climbs to the canvas object, then places each UIRect inside its parent's box on the way back.
// The canvas's own object yields the root box even if it has a UIRect.
UIBox Canvas::BoxOf(const GameObject* go) const {
  if (go == gameObject() || !go) return rootBox();
  Transform* parent = go->transform().parent();
  UIBox p = parent ? BoxOf(parent->gameObject()) : rootBox();
  const UIRect* r = go->GetComponent<UIRect>();
  return r ? r->Place(p) : p;
}

// Screen y runs down, so the box's top edge becomes the rectangle's y. At scale 2 on a screen 1080
// high, min (10, 20) and size (100, 50) give x 20, y 940, 200 by 100.
SDL_FRect Canvas::ToScreen(const UIBox& b) const {
  float k = scaleFactor();
  return {b.min.x * k, static_cast<float>(Screen::height()) - (b.min.y + b.size.y) * k, b.size.x * k, b.size.y * k};
}

Vec2 Canvas::ScreenToCanvas(Vec2 s) const {
  float k = scaleFactor();
  return {s.x / k, (static_cast<float>(Screen::height()) - s.y) / k};
}

namespace {
// Calls f on the object and its ancestors up to and including stop; a null object gets no call,
// leaving the callers' starting values of 1 and true.
template <class F>
void _Up(const GameObject* go, const GameObject* stop, F&& f) {
  for (const GameObject* g = go; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
    f(g);
    if (g == stop) break;
  }
}
}  // namespace

float Canvas::GroupAlpha(const GameObject* go) const {
  float a = 1;
  _Up(go, gameObject(), [&](const GameObject* g) {
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) a *= cg->alpha;
  });
  return a;
}

bool Canvas::GroupInteractable(const GameObject* go) const {
  bool on = true;
  _Up(go, gameObject(), [&](const GameObject* g) {
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) on = on && cg->interactable;
  });
  return on;
}

bool Canvas::GroupBlocksRaycasts(const GameObject* go) const {
  bool on = true;
  _Up(go, gameObject(), [&](const GameObject* g) {
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) on = on && cg->blocksRaycasts;
  });
  return on;
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform().parent();
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

int Canvas::OverlaySortingLayer() const { return SortingLayers::IdOf(sortingLayerName); }

void Canvas::_Draw(RenderContext& ctx, GameObject* go, const UIBox& parent, float alpha) {
  if (!go->activeInHierarchy()) return;
  const UIRect* r = go->GetComponent<UIRect>();
  UIBox box = (go == gameObject() || !r) ? parent : r->Place(parent);
  if (auto* cg = go->GetComponent<CanvasGroup>(); cg && cg->enabled()) alpha *= cg->alpha;
  if (alpha <= 0) return;
  UIDraw d{ToScreen(box), alpha, scaleFactor()};
  for (auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->DrawGraphic(ctx, d);
  if (auto* b = go->GetComponent<Button>(); b && b->isSelected() && b->showFocus) {
    // The keyboard and pad focus: a frame just outside the element.
    const Color& fc = b->focusColor;
    SDL_SetRenderDrawColor(ctx.device.renderer, ToByte(fc.r), ToByte(fc.g), ToByte(fc.b), ToByte(fc.a * alpha));
    for (float i = 1; i <= 3; ++i) {
      SDL_FRect f{d.screen.x - i, d.screen.y - i, d.screen.w + 2 * i, d.screen.h + 2 * i};
      SDL_RenderDrawRectF(ctx.device.renderer, &f);
    }
  }
  // Children come after their parent's graphics and so cover them. The list is copied so that a
  // change to it while drawing cannot upset this loop.
  for (Transform* ch : std::vector<Transform*>(go->transform().children())) _Draw(ctx, ch->gameObject(), box, alpha);
}

void Canvas::DrawOverlay(RenderContext& ctx) { _Draw(ctx, gameObject(), rootBox(), 1); }

void Canvas::_Collect(GameObject* go, const UIBox& parent, bool blocks, Vec2 p, std::vector<Graphic*>& out) const {
  if (!go->activeInHierarchy()) return;
  const UIRect* r = go->GetComponent<UIRect>();
  UIBox box = (go == gameObject() || !r) ? parent : r->Place(parent);
  // Once an enabled group clears this, no group further down can set it again.
  if (auto* cg = go->GetComponent<CanvasGroup>(); cg && cg->enabled()) blocks = blocks && cg->blocksRaycasts;
  if (blocks && box.Contains(p))
    for (auto& c : go->components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget) out.push_back(g);
  // Children are tried even when the point misses this box, as they may extend beyond it.
  for (Transform* ch : go->transform().children()) _Collect(ch->gameObject(), box, blocks, p, out);
}

std::vector<Graphic*> Canvas::Raycast(Vec2 screen) const {
  std::vector<Graphic*> out;
  _Collect(gameObject(), rootBox(), true, ScreenToCanvas(screen), out);
  // Collected in drawing order, so the last one found is the topmost.
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Canvas, "Canvas",
  r.Field("renderMode", &engine::Canvas::renderMode);
  r.Field("worldCamera", &engine::Canvas::worldCamera);
  r.Field("sortingLayerName", &engine::Canvas::sortingLayerName);
  r.Field("sortingOrder", &engine::Canvas::sortingOrder);
  r.Field("referenceResolution", &engine::Canvas::referenceResolution);
  r.Field("navigable", &engine::Canvas::navigable);)
ENGINE_REGISTER_COMPONENT(engine::CanvasGroup, "CanvasGroup",
  r.Field("alpha", &engine::CanvasGroup::alpha);
  r.Field("interactable", &engine::CanvasGroup::interactable);
  r.Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts);)
