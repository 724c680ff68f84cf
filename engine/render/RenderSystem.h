#pragma once
// The drawing service. After each frame's updates it works out which renderers any camera
// sees (and tells their objects when that changes, window or not), then, with a window,
// draws every camera's view in depth order and the screen overlays on top. With a software
// renderer, images loaded while it lives are decoded in its frame's pixel format.
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;

class RenderSystem : public System {
 public:
  // `window` may be null: visibility is then still reported, nothing is drawn.
  explicit RenderSystem(Runtime& rt, Window* window = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  static RenderSystem* Current();

  Window* window() const { return _window; }
  // Drawn where no camera covers the screen.
  Color clearColor = Color::Black();
  // Set false to draw without presenting (benchmarks, tests reading the frame).
  bool present = true;
  // Off: frames are stepped but not drawn (headless runs that keep no picture); DrawFrame()
  // still draws on request.
  bool drawing = true;

  struct Stats {
    int cameras = 0, drawn = 0, culled = 0;
  };
  const Stats& lastFrame() const { return _stats; }

  void UpdateVisibility() override;
  void Render() override;
  void OnObjectDestroyed(GameObject* go) override;

  // Draws one frame now (Render without the runtime; benchmarks).
  void DrawFrame();

  // Where a renderer goes in the draw order: sorting layer, order in layer, farther depth
  // first, higher objects behind, then creation order.
  struct SortKey {
    int layer = 0, order = 0;
    float z = 0, y = 0;
    uint64_t seq = 0;
  };

 private:
  std::vector<Renderer*> _Gather() const;
  void _RefreshOrder();
  void _DrawCamera(const Camera& cam);
  void _DrawOverlays();
  Runtime& _rt;
  Window* _window;
  std::vector<Ref<Renderer>> _visible;
  // Every enabled renderer in draw order, kept between frames, and the membership it was made
  // for (address and creation number, in creation order); used only once that still holds.
  struct Ordered {
    Renderer* renderer;
    SortKey key;
  };
  std::vector<Ordered> _order;
  std::vector<std::pair<const Renderer*, uint64_t>> _members;
  uint64_t _visibilityPass = 0;
  Stats _stats;
  RenderSystem* _previous = nullptr;
  Uint32 _previousDecodeFormat = 0;
};

}  // namespace engine
