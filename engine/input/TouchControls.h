#pragma once
// The on-screen controls for touch screens: a joystick at the bottom left ("Joystick", a 2D
// axis) and two buttons at the bottom right ("Attack", "Dash"). Fingers (or the mouse, when
// touch is forced on) drive them; they draw on the "UIControls" sorting layer. `size` is the
// joystick radius as a fraction of the screen height.
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

class TouchControls : public ScreenOverlay {
 public:
  TouchControls();
  ~TouchControls() override;

  bool enabled = false;
  float size = 0.14f;
  float alpha = 0.45f;

  struct Circle {
    Vec2 centre;
    float radius;
    bool Contains(Vec2 p) const { return (p - centre).SqrLength() <= radius * radius; }
  };
  // Layout for the current screen size (logical pixels, y down).
  Circle joystickArea() const;
  Circle button(const std::string& name) const;

  // Pointer updates: phase 0 move, 1 down, 2 up.
  void Pointer(int64_t id, Vec2 position, int phase);
  void ReleaseAll();

  Vec2 joystick() const { return _stick; }  // y up
  bool held(const std::string& name) const;

  int OverlaySortingLayer() const override;
  int OverlaySortingOrder() const override { return 0; }
  bool OverlayActive() const override { return enabled; }
  void DrawOverlay(RenderContext& ctx) override;

 private:
  int64_t _stickFinger = -2;
  Vec2 _stick, _knob;
  std::map<std::string, int64_t> _buttonFingers;
};

}  // namespace engine
