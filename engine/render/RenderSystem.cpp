#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
RenderSystem* g_current = nullptr;

void _Notify(GameObject* go, bool visible) {
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components()) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get()) visible ? c->OnBecameVisible() : c->OnBecameInvisible();
}

// Farther (larger z) first; among equal depths, higher objects are behind. The sequence number
// makes it a total order, so any sorting method gives the one same draw order.
bool _DrawsBefore(const RenderSystem::SortKey& x, const RenderSystem::SortKey& y) {
  if (x.layer != y.layer) return x.layer < y.layer;
  if (x.order != y.order) return x.order < y.order;
  if (x.z != y.z) return x.z > y.z;
  if (x.y != y.y) return x.y > y.y;
  return x.seq < y.seq;
}
}  // namespace

RenderSystem::RenderSystem(Runtime& rt, Window* window) : _rt(rt), _window(window) {
  _previous = g_current;
  g_current = this;
  rt.AddSystem(this);
  if (_window) Screen::Set(_window->logicalWidth(), _window->logicalHeight());
  // Images loaded from now on decode in the frame's channel order: their upload is a copy.
  _previousDecodeFormat = Texture::DecodeFormat();
  if (_window)
    if (const Uint32 format = Texture::SoftwareFormat(_window->device())) Texture::SetDecodeFormat(format);
}

RenderSystem::~RenderSystem() {
  _rt.RemoveSystem(this);
  if (g_current == this) g_current = _previous;
  Texture::SetDecodeFormat(_previousDecodeFormat);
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
  // Both lists are in creation order: with nobody in or out they are the same list.
  if (!left.empty() || !entered.empty() || _visible.size() != now.size()) _visible.assign(now.begin(), now.end());
  for (auto& ref : left)
    if (Renderer* r = ref.Get()) {
      r->_visible = false;
      _Notify(r->gameObject(), false);
    }
  for (auto& ref : entered)
    if (Renderer* r = ref.Get()) _Notify(r->gameObject(), true);
}

void RenderSystem::_RefreshOrder() {
  // The enabled renderers of the scene-wide index, in creation order; while they are the same
  // as last frame's (address and creation number), last frame's draw order is the start.
  std::vector<Renderer*> now = _Gather();
  bool same = now.size() == _members.size();
  for (size_t i = 0; same && i < now.size(); ++i)
    same = _members[i].first == now[i] && _members[i].second == now[i]->seq();
  if (!same) {
    _members.clear();
    _order.clear();
    for (Renderer* r : now) {
      _members.emplace_back(r, r->seq());
      _order.push_back({r, {}});
    }
  }
  int outOfOrder = 0;
  for (size_t i = 0; i < _order.size(); ++i) {
    Ordered& o = _order[i];
    Vec3 p = o.renderer->transform().position();
    o.key = {o.renderer->sortingLayerID(), o.renderer->sortingOrder, p.z, p.y, o.renderer->seq()};
    if (i > 0 && _DrawsBefore(o.key, _order[i - 1].key)) ++outOfOrder;
  }
  if (outOfOrder == 0) return;
  auto before = [](const Ordered& a, const Ordered& b) { return _DrawsBefore(a.key, b.key); };
  if (!same) {
    std::sort(_order.begin(), _order.end(), before);
    return;
  }
  // Keys move little from frame to frame: each slides to its place, unless that turns out
  // to be far more work than sorting afresh.
  size_t moves = 0;
  const size_t most = _order.size() * 8;
  for (size_t i = 1; i < _order.size(); ++i)
    for (size_t j = i; j > 0 && before(_order[j], _order[j - 1]); --j) {
      std::swap(_order[j], _order[j - 1]);
      if (++moves > most) {
        std::sort(_order.begin(), _order.end(), before);
        return;
      }
    }
}

void RenderSystem::_DrawCamera(const Camera& cam) {
  RenderContext ctx = cam.MakeContext(_window->device());
  SDL_Renderer* sdl = ctx.device.renderer;
  SDL_Rect clip{static_cast<int>(ctx.viewport.x + 0.5f), static_cast<int>(ctx.viewport.y + 0.5f),
                static_cast<int>(ctx.viewport.w + 0.5f), static_cast<int>(ctx.viewport.h + 0.5f)};
  SDL_RenderSetClipRect(sdl, &clip);
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    const Color& b = cam.backgroundColor;
    // Opaque, so not blended: the same pixels without a software blend of the whole view.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, ToByte(b.r), ToByte(b.g), ToByte(b.b), 255);
    SDL_RenderFillRect(sdl, &clip);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  }
  for (const Ordered& o : _order) {
    Renderer* r = o.renderer;
    if (!cam.Sees(r->gameObject()->layer())) continue;
    WorldRect b;
    if (!r->GetBounds(b) || !b.Overlaps(ctx.view)) {
      ++_stats.culled;
      continue;
    }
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
  _RefreshOrder();
  for (Camera* cam : Camera::allCameras()) {
    ++_stats.cameras;
    _DrawCamera(*cam);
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
