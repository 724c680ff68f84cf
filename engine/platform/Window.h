#pragma once
// The game's window and its SDL renderer, or, headless, a software renderer drawing into a
// memory surface (tests, replays, screenshots on machines without a display). Everything
// draws in logical pixels: a fixed logical height, and a width that follows the window's
// aspect so that layouts anchored to the edges fit any window.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct WindowOptions {
  std::string title = "Game";
  int width = 1280, height = 720;  // window size in screen pixels
  int logicalHeight = 540;
  int logicalWidth = 960;          // headless surface width; windowed it follows the aspect
  bool fullscreen = false;
  bool vsync = true;
  bool headless = false;
};

// A renderer identity that outlives SDL's pointer reuse: textures cached for one renderer
// are never handed to another.
struct RenderDevice {
  SDL_Renderer* renderer = nullptr;
  uint64_t id = 0;
  bool software = false;  // scaling is costly: textures keep pre-scaled copies
  // The pixel format frames are drawn in (unknown: 0). Software blits from textures of that
  // format take the fast copy and blend paths.
  Uint32 pixelFormat = 0;
  static bool IsAlive(uint64_t id);
};

class Window {
 public:
  // Null (and *error) when SDL cannot give a window or a renderer.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  static Window* Current();

  const RenderDevice& device() const { return _device; }
  SDL_Renderer* renderer() const { return _device.renderer; }
  SDL_Window* sdlWindow() const { return _window; }
  bool headless() const { return _window == nullptr; }
  int logicalWidth() const { return _logicalW; }
  int logicalHeight() const { return _logicalH; }

  bool fullscreen() const { return _fullscreen; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
  bool vsync() const { return _vsync; }

  // Window events (resizes) that change the logical size.
  void HandleEvent(const SDL_Event& e);
  // Converts window pixels (mouse, touch) to logical pixels.
  Vec2 WindowToLogical(float x, float y) const;

  // Shows the frame; when keepLastFrame is set (windowed), the frame is read back first so
  // that SaveScreenshot can write it afterwards.
  void Present();
  bool keepLastFrame = false;
  // Writes the last presented frame as PNG; works headless.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
  // The last frame's pixel at logical (x, y), y down; transparent black outside.
  SDL_Color ReadPixel(int x, int y) const;

 private:
  Window() = default;
  void _UpdateLogicalSize();
  SDL_Window* _window = nullptr;
  SDL_Surface* _target = nullptr;     // headless drawing surface
  SDL_Surface* _lastFrame = nullptr;  // windowed read-back
  RenderDevice _device;
  int _logicalW = 960, _logicalH = 540;
  bool _fullscreen = false, _vsync = true;
  Window* _previous = nullptr;
};

}  // namespace engine
