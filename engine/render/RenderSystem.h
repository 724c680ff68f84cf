#pragma once
// The drawing service. After each frame's updates it works out which renderers any camera
// sees (and tells their objects when that changes, window or not), then, with a window,
// draws every camera's view in depth order and the screen overlays on top.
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

 private:
  std::vector<Renderer*> _Gather() const;
  void _DrawCamera(const Camera& cam, const std::vector<Renderer*>& all);
  void _DrawOverlays();
  Runtime& _rt;
  Window* _window;
  std::vector<Ref<Renderer>> _visible;
  uint64_t _visibilityPass = 0;
  Stats _stats;
  RenderSystem* _previous = nullptr;
};

}  // namespace engine
