#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {
RenderSystem* g_current = nullptr;

void _Notify(GameObject* go, bool visible) {
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components()) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get()) visible ? c->OnBecameVisible() : c->OnBecameInvisible();
}

struct SortKey {
  int layer, order;
  float z, y;
  uint64_t seq;
};
}  // namespace

RenderSystem::RenderSystem(Runtime& rt, Window* window) : _rt(rt), _window(window) {
  _previous = g_current;
  g_current = this;
  rt.AddSystem(this);
  if (_window) Screen::Set(_window->logicalWidth(), _window->logicalHeight());
}

RenderSystem::~RenderSystem() {
  _rt.RemoveSystem(this);
  if (g_current == this) g_current = _previous;
}

RenderSystem* RenderSystem::Current() { return g_current; }

void RenderSystem::OnObjectDestroyed(GameObject* go) {
  std::erase_if(_visible, [go](const Ref<Renderer>& r) { return !r || r->gameObject() == go; });
}

std::vector<Renderer*> RenderSystem::_Gather() const {
  std::vector<Renderer*> out;
  for (Renderer* r : _rt.FindObjectsOfType<Renderer>())
    if (r->enabled()) out.push_back(r);
  return out;
}

void RenderSystem::UpdateVisibility() {
  if (_window) Screen::Set(_window->logicalWidth(), _window->logicalHeight());
  std::vector<Camera*> cams = Camera::allCameras();
  std::vector<WorldRect> views;
  for (Camera* c : cams) views.push_back(c->ViewRect());
  std::vector<Renderer*> now;
  for (Renderer* r : _Gather()) {
    WorldRect b;
    if (!r->GetBounds(b)) continue;
    int layer = r->gameObject()->layer();
    for (size_t i = 0; i < cams.size(); ++i)
      if (cams[i]->Sees(layer) && views[i].Overlaps(b)) {
        now.push_back(r);
        break;
      }
  }
  // Leaving first, then entering, each over a snapshot: handlers may destroy or disable.
  ++_visibilityPass;
  for (Renderer* r : now) r->_seenPass = _visibilityPass;
  std::vector<Ref<Renderer>> left;
  for (auto& ref : _visible)
    if (Renderer* r = ref.Get(); r && r->_seenPass != _visibilityPass) left.push_back(ref);
  std::vector<Ref<Renderer>> entered;
  for (Renderer* r : now)
    if (!r->_visible) entered.emplace_back(r);
  for (Renderer* r : now) r->_visible = true;
  _visible.assign(now.begin(), now.end());
  for (auto& ref : left)
    if (Renderer* r = ref.Get()) {
      r->_visible = false;
      _Notify(r->gameObject(), false);
    }
  for (auto& ref : entered)
    if (Renderer* r = ref.Get()) _Notify(r->gameObject(), true);
}

void RenderSystem::_DrawCamera(const Camera& cam, const std::vector<Renderer*>& all) {
  RenderContext ctx = cam.MakeContext(_window->device());
  SDL_Renderer* sdl = ctx.device.renderer;
  SDL_Rect clip{static_cast<int>(ctx.viewport.x + 0.5f), static_cast<int>(ctx.viewport.y + 0.5f),
                static_cast<int>(ctx.viewport.w + 0.5f), static_cast<int>(ctx.viewport.h + 0.5f)};
  SDL_RenderSetClipRect(sdl, &clip);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    const Color& b = cam.backgroundColor;
    SDL_SetRenderDrawColor(sdl, ToByte(b.r), ToByte(b.g), ToByte(b.b), 255);
    SDL_RenderFillRect(sdl, &clip);
  }
  std::vector<std::pair<SortKey, Renderer*>> list;
  list.reserve(all.size());
  for (Renderer* r : all) {
    if (!cam.Sees(r->gameObject()->layer())) continue;
    WorldRect b;
    if (!r->GetBounds(b) || !b.Overlaps(ctx.view)) {
      ++_stats.culled;
      continue;
    }
    Vec3 p = r->transform().position();
    list.push_back({{r->sortingLayerID(), r->sortingOrder, p.z, p.y, r->seq()}, r});
  }
  // Farther (larger z) first; among equal depths, higher objects are behind.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    const SortKey &x = a.first, &y = b.first;
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    if (x.z != y.z) return x.z > y.z;
    if (x.y != y.y) return x.y > y.y;
    return x.seq < y.seq;
  });
  for (auto& [key, r] : list) {
    r->Draw(ctx);
    ++_stats.drawn;
  }
  SDL_RenderSetClipRect(sdl, nullptr);
}

void RenderSystem::_DrawOverlays() {
  std::vector<ScreenOverlay*> overlays;
  for (ScreenOverlay* o : _rt.FindObjectsOfType<ScreenOverlay>()) overlays.push_back(o);
  for (ScreenOverlay* o : ScreenOverlay::Registered()) overlays.push_back(o);
  std::erase_if(overlays, [](ScreenOverlay* o) { return !o->OverlayActive(); });
  std::stable_sort(overlays.begin(), overlays.end(), [](ScreenOverlay* a, ScreenOverlay* b) {
    if (a->OverlaySortingLayer() != b->OverlaySortingLayer()) return a->OverlaySortingLayer() < b->OverlaySortingLayer();
    return a->OverlaySortingOrder() < b->OverlaySortingOrder();
  });
  RenderContext ctx;
  ctx.device = _window->device();
  ctx.screenWidth = Screen::width();
  ctx.screenHeight = Screen::height();
  ctx.viewport = {0, 0, static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight)};
  for (ScreenOverlay* o : overlays) o->DrawOverlay(ctx);
}

void RenderSystem::DrawFrame() {
  if (!_window) return;
  _stats = {};
  Screen::Set(_window->logicalWidth(), _window->logicalHeight());
  SDL_Renderer* sdl = _window->renderer();
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255);
  SDL_RenderClear(sdl);
  std::vector<Renderer*> all = _Gather();
  for (Camera* cam : Camera::allCameras()) {
    ++_stats.cameras;
    _DrawCamera(*cam, all);
  }
  _DrawOverlays();
}

void RenderSystem::Render() {
  if (!_window || !drawing) return;
  DrawFrame();
  if (present) _window->Present();
  else SDL_RenderFlush(_window->renderer());
}

}  // namespace engine
