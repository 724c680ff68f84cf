/*
 * Opens a window with its renderer, or a software renderer on a memory surface when headless, then
 * shows frames and reads them back. A null _window marks headless mode. Windowed, the logical
 * height stays fixed and _UpdateLogicalSize derives the width at creation, on size changes and
 * after a fullscreen switch. Screenshots and pixel reads take _target headless and _lastFrame
 * windowed, so windowed they need keepLastFrame set before Present. Each new window becomes the
 * current one and remembers the one before by raw pointer, so destroy windows newest first.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

namespace {
Window* g_current = nullptr;
// Starts at 1, so the 0 of a default RenderDevice is never alive.
uint64_t g_nextDeviceId = 1;
std::unordered_set<uint64_t>& _AliveDevices() {
  static std::unordered_set<uint64_t> s;
  return s;
}
bool _Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool RenderDevice::IsAlive(uint64_t id) { return _AliveDevices().count(id) != 0; }

Window* Window::Current() { return g_current; }

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
  // A failing return below destroys w, and the destructor frees whatever was made so far.
  std::unique_ptr<Window> w(new Window());
  w->_vsync = o.vsync;
  w->_logicalH = std::max(1, o.logicalHeight);
  w->_logicalW = std::max(1, o.logicalWidth);
  if (o.headless) {
    w->_target = SDL_CreateRGBSurfaceWithFormat(0, w->_logicalW, w->_logicalH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!w->_target) return _Fail(error, std::string("cannot create the frame surface: ") + SDL_GetError()), nullptr;
    w->_device.renderer = SDL_CreateSoftwareRenderer(w->_target);
    if (!w->_device.renderer) return _Fail(error, std::string("cannot create the software renderer: ") + SDL_GetError()), nullptr;
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return _Fail(error, std::string("cannot start SDL video: ") + SDL_GetError()), nullptr;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->_fullscreen = o.fullscreen;
    w->_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                  std::max(1, o.height), flags);
    if (!w->_window) return _Fail(error, std::string("cannot create the window: ") + SDL_GetError()), nullptr;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->_device.renderer = SDL_CreateRenderer(w->_window, -1, rflags);
    // No accelerated renderer: fall back to software, without the vsync flag.
    if (!w->_device.renderer) w->_device.renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->_device.renderer) return _Fail(error, std::string("cannot create a renderer: ") + SDL_GetError()), nullptr;
    w->_UpdateLogicalSize();
  }
  SDL_SetRenderDrawBlendMode(w->_device.renderer, SDL_BLENDMODE_BLEND);
  w->_device.id = g_nextDeviceId++;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(w->_device.renderer, &info) == 0) w->_device.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  w->_device.pixelFormat = w->_target ? w->_target->format->format : SDL_GetWindowPixelFormat(w->_window);
  // Only 32-bit formats are reported; others count as unknown.
  if (w->_device.pixelFormat == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(w->_device.pixelFormat) != 32)
    w->_device.pixelFormat = 0;
  _AliveDevices().insert(w->_device.id);
  w->_previous = g_current;
  g_current = w.get();
  return w;
}

Window::~Window() {
  if (g_current == this) g_current = _previous;
  // Retired before the renderer goes: SDL_DestroyRenderer also frees its textures, and IsAlive
  // must not vouch for them.
  _AliveDevices().erase(_device.id);
  if (_device.renderer) SDL_DestroyRenderer(_device.renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_target) SDL_FreeSurface(_target);
  if (_lastFrame) SDL_FreeSurface(_lastFrame);
}

void Window::_UpdateLogicalSize() {
  if (!_window) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_device.renderer, &w, &h);
  // A zero height would divide by zero below; the last logical size stays instead.
  if (w <= 0 || h <= 0) return;
  // 540 logical lines on a 1280x960 output give 540 * 1280 / 960 = 720 across; on 1920x1080 they
  // give 960.
  _logicalW = std::max(1, static_cast<int>(std::lround(static_cast<double>(_logicalH) * w / h)));
  SDL_RenderSetLogicalSize(_device.renderer, _logicalW, _logicalH);
}

void Window::SetFullscreen(bool on) {
  if (!_window || on == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Fullscreen switch refused: ", SDL_GetError());
    return;
  }
  // Changed only once SDL has agreed, so a refused switch leaves the flag as it was.
  _fullscreen = on;
  _UpdateLogicalSize();
}

void Window::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _UpdateLogicalSize();
}

Vec2 Window::WindowToLogical(float x, float y) const {
  if (!_window) return {x, y};
  float lx = x, ly = y;
  SDL_RenderWindowToLogical(_device.renderer, static_cast<int>(x), static_cast<int>(y), &lx, &ly);
  return {lx, ly};
}

void Window::Present() {
  if (!_window) {
    // SDL batches draw calls; flushing puts them on the surface so that it can be read.
    SDL_RenderFlush(_device.renderer);
    return;
  }
  // Read before SDL_RenderPresent, after which the back buffer's content is no longer defined.
  if (keepLastFrame) {
    // The kept surface is reused until the logical size changes.
    if (!_lastFrame || _lastFrame->w != _logicalW || _lastFrame->h != _logicalH) {
      if (_lastFrame) SDL_FreeSurface(_lastFrame);
      _lastFrame = SDL_CreateRGBSurfaceWithFormat(0, _logicalW, _logicalH, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    // Reads the logical viewport; with logical scaling the read is in output pixels, so
    // read into a temporary of the output size and scale down.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_device.renderer, &ow, &oh);
    SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (full && _lastFrame) {
      // Size 0, 0 turns logical scaling off so that the read covers the whole output; the size is
      // restored right after for later drawing.
      SDL_RenderSetLogicalSize(_device.renderer, 0, 0);
      SDL_RenderReadPixels(_device.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, full->pixels, full->pitch);
      SDL_RenderSetLogicalSize(_device.renderer, _logicalW, _logicalH);
      SDL_BlitScaled(full, nullptr, _lastFrame, nullptr);
    }
    if (full) SDL_FreeSurface(full);
  }
  SDL_RenderPresent(_device.renderer);
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) {
  SDL_Surface* src = _target ? _target : _lastFrame;
  if (!src) return _Fail(error, "no frame kept for a screenshot (set keepLastFrame before drawing)");
  if (_target) SDL_RenderFlush(_device.renderer);
  if (IMG_SavePNG(src, path.c_str()) != 0) return _Fail(error, "cannot write " + path + ": " + IMG_GetError());
  return true;
}

SDL_Color Window::ReadPixel(int x, int y) const {
  SDL_Surface* src = _target ? _target : _lastFrame;
  if (!src || x < 0 || y < 0 || x >= src->w || y >= src->h) return {0, 0, 0, 0};
  if (_target) SDL_RenderFlush(_device.renderer);
  Uint32 px = 0;
  SDL_LockSurface(src);
  // pitch is in bytes and a pixel takes 4, so a row is pitch / 4 entries: with a pitch of 3840,
  // (2, 1) is at index 960 + 2 = 962.
  px = static_cast<const Uint32*>(src->pixels)[y * (src->pitch / 4) + x];
  SDL_UnlockSurface(src);
  SDL_Color c;
  SDL_GetRGBA(px, src->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace engine
