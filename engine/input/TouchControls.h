#pragma once
// The on-screen controls for touch screens: a joystick at the bottom left ("Joystick", a 2D
// axis) and two buttons at the bottom right ("Attack", "Dash"), each labelled with its name.
// Fingers (or the mouse, when touch is forced on) drive them; they draw on the "UIControls"
// sorting layer. `size` is the joystick radius as a fraction of the screen's shorter side. A game
// hides them (`shown` false) on pages with nothing to steer, such as a title page: hidden,
// they neither draw nor take fingers.
#include <map>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Math.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

class TouchControls : public ScreenOverlay {
 public:
  TouchControls();
  ~TouchControls() override;

  bool enabled = false;
  bool shown = true;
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
  bool OverlayActive() const override { return enabled && shown; }
  // Takes fingers: enabled and shown.
  bool active() const { return enabled && shown; }
  void DrawOverlay(RenderContext& ctx) override;

 private:
  int64_t _stickFinger = -2;
  Vec2 _stick, _knob;
  std::map<std::string, int64_t> _buttonFingers;
  struct Label {
    SDL_Texture* texture = nullptr;
    uint64_t device = 0;
    int px = 0, w = 0, h = 0;
  };
  std::map<std::string, Label> _labels;
  void _DrawLabel(RenderContext& ctx, const std::string& name, const Circle& c, Uint8 alpha);
};

}  // namespace engine
