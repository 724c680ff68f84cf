/*
 * Turns a camera's transform, orthographic size and viewport rectangle into world extents, pixel
 * rectangles and point conversions, and reads its fields from JSON. Sizes build on one another:
 * aspect feeds ViewSize, which feeds ViewRect and the viewport conversions, and the screen
 * conversions go through the viewport ones. Nothing is cached, so results follow the current
 * screen size and transform. MakeContext gathers them into one snapshot for drawing, which goes
 * stale once the camera or screen changes.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace engine {

ENGINE_ENUM_NAMES(CameraClearFlags, {{"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}});

template <>
struct FieldCodec<ViewportRect> {
  static bool Read(ViewportRect& out, const Json& j, FieldContext&, std::string* err) {
    if (!j.is_array() || j.size() != 4 || !std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); })) {
      *err = "expected [x, y, width, height]";
      return false;
    }
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return true;
  }
  static Json Write(const ViewportRect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

Camera* Camera::main() {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return nullptr;
  for (Camera* c : rt->FindObjectsOfType<Camera>())
    if (c->enabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return out;
  for (Camera* c : rt->FindObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  // The sort must be stable: cameras of equal depth keep the order in which the runtime listed
  // them.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

float Camera::aspect() const {
  float w = rect.width * static_cast<float>(Screen::width());
  float h = rect.height * static_cast<float>(Screen::height());
  // On a 1920x1080 screen a rect 0.5 wide and 1 high gives 960 / 1080, about 0.89. A viewport
  // without height gives 1 instead of dividing by zero.
  return h > 0 ? w / h : 1.f;
}

Vec2 Camera::ViewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }

WorldRect Camera::ViewRect() const {
  Vec2 c = transform().position().xy();
  Vec2 half = ViewSize() * 0.5f;
  return {c - half, c + half};
}

SDL_FRect Camera::PixelRect() const {
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // Flips y, because rect counts up from the bottom and the result counts down from the top. With
  // y 0, height 0.5 and H 1080 the top edge is (1 - 0 - 0.5) * 1080 = 540, the lower half.
  return {rect.x * W, (1 - rect.y - rect.height) * H, rect.width * W, rect.height * H};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 c = transform().position();
  Vec2 size = ViewSize();
  return {(world.x - c.x) / size.x + 0.5f, (world.y - c.y) / size.y + 0.5f, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Vec3 c = transform().position();
  Vec2 size = ViewSize();
  return {c.x + (v.x - 0.5f) * size.x, c.y + (v.y - 0.5f) * size.y, c.z + v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  return {(rect.x + v.x * rect.width) * W, (rect.y + v.y * rect.height) * H, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // Undoes the rect mapping of WorldToScreenPoint. A viewport without width maps every x to 0, its
  // left edge.
  float vx = rect.width > 0 ? (screen.x / W - rect.x) / rect.width : 0;
  float vy = rect.height > 0 ? (screen.y / H - rect.y) / rect.height : 0;
  return ViewportToWorldPoint({vx, vy, screen.z});
}

RenderContext Camera::MakeContext(const RenderDevice& device) const {
  RenderContext ctx;
  ctx.device = device;
  ctx.screenWidth = Screen::width();
  ctx.screenHeight = Screen::height();
  ctx.camera = this;
  ctx.viewport = PixelRect();
  ctx.cameraPosition = transform().position().xy();
  // Size 5 in a viewport 1080 pixels high gives 1080 / 10 = 108 pixels per unit.
  ctx.pixelsPerUnit = orthographicSize > 0 ? ctx.viewport.h / (2 * orthographicSize) : 1;
  ctx.view = ViewRect();
  return ctx;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Camera, "Camera",
  r.Field("orthographicSize", &engine::Camera::orthographicSize);
  r.Field("rect", &engine::Camera::rect);
  r.Field("depth", &engine::Camera::depth);
  r.Field("clearFlags", &engine::Camera::clearFlags);
  r.Field("backgroundColor", &engine::Camera::backgroundColor);
  r.Setter("cullingMask", [](engine::Camera& c, const engine::Json& j, engine::FieldContext&, std::string* err) {
    // The cast keeps the low 32 bits, so -1 selects all the layers.
    if (j.is_number_integer()) { c.cullingMask = static_cast<uint32_t>(j.get<long long>()); return true; }
    if (j.is_array()) {
      uint32_t mask = 0;
      for (auto& n : j) {
        // Entries that are not strings become -1 and so share the unknown layer error.
        int layer = n.is_string() ? engine::Layers::NameToLayer(n.get<std::string>()) : -1;
        if (layer < 0) { *err = "unknown layer " + n.dump(); return false; }
        mask |= 1u << layer;
      }
      // Assigned only once the whole list has resolved, so a bad name leaves the old mask in
      // place.
      c.cullingMask = mask;
      return true;
    }
    *err = "expected a mask number or a list of layer names";
    return false;
  });)
