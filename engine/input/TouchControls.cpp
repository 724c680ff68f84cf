/*
 * Turns finger positions into a steering axis and two buttons, and draws the discs for them.
 * Pointer() ties a finger by its id to one control on press and frees it on release, while
 * joystick() and held() read the resulting state. The layout is worked out from the screen size on
 * each call, so hit tests and drawing agree after a resize. Label textures are cached per button
 * and tied to the render device that made them.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
const char* const kButtons[] = {"Attack", "Dash"};
// Must equal the initial value of _stickFinger in the header, or a new object would seem to have a
// finger on the stick.
constexpr int64_t kNone = -2;

// A triangle fan: vertex 0 is the centre and rim point i sits at index i + 1, so step i joins the
// centre with rim points i - 1 and i. The loop includes n, so the last point lands on the first
// and closes the disc.
void _FillCircle(SDL_Renderer* r, Vec2 c, float radius, SDL_Color col) {
  const int n = 32;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.push_back({{c.x, c.y}, col, {0, 0}});
  for (int i = 0; i <= n; ++i) {
    float a = 2 * mathf::kPi * static_cast<float>(i) / n;
    v.push_back({{c.x + radius * std::cos(a), c.y + radius * std::sin(a)}, col, {0, 0}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}
}  // namespace

TouchControls::TouchControls() { ScreenOverlay::Register(this); }
TouchControls::~TouchControls() {
  ScreenOverlay::Unregister(this);
  for (auto& [name, label] : _labels)
    if (label.texture && RenderDevice::IsAlive(label.device)) SDL_DestroyTexture(label.texture);
}

namespace {
// Sized by the shorter side: on a portrait screen the height would make the joystick and the
// buttons overlap.
float ShorterSide() { return static_cast<float>(std::min(Screen::width(), Screen::height())); }
}  // namespace

TouchControls::Circle TouchControls::joystickArea() const {
  float H = static_cast<float>(Screen::height());
  // At 1920x1080 with size 0.14 the radius is about 151, centred about 242 from the left and
  // bottom edges.
  float r = size * ShorterSide();
  return {{r * 1.6f, H - r * 1.6f}, r};
}

TouchControls::Circle TouchControls::button(const std::string& name) const {
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  float r = size * ShorterSide() * 0.55f;
  if (name == "Attack") return {{W - r * 2.0f, H - r * 2.2f}, r};
  return {{W - r * 4.4f, H - r * 1.3f}, r * 0.85f};
}

bool TouchControls::held(const std::string& name) const {
  auto it = _buttonFingers.find(name);
  return it != _buttonFingers.end() && it->second != kNone;
}

void TouchControls::Pointer(int64_t id, Vec2 p, int phase) {
  Circle stick = joystickArea();
  if (phase == 1) {
    for (const char* b : kButtons)
      if (button(b).Contains(p) && !held(b)) {
        _buttonFingers[b] = id;
        // A finger taken by a button must not steer too; buttons are tested first, so they win
        // where the areas overlap.
        return;
      }
    // The joystick takes a finger anywhere near its base, so a thumb need not aim.
    Circle catchArea{stick.centre, stick.radius * 1.8f};
    if (_stickFinger == kNone && catchArea.Contains(p)) _stickFinger = id;
  }
  if (phase == 2) {
    // Freed by id, not position: a button stays held while its finger slides off it, until that
    // finger lifts.
    for (auto& [name, finger] : _buttonFingers)
      if (finger == id) finger = kNone;
    if (_stickFinger == id) {
      _stickFinger = kNone;
      _stick = {};
      _knob = {};
    }
    return;
  }
  // A press falls through to here as well, so the knob jumps to the finger at once. A finger two
  // radii to the right gives d = (2, 0), cut to (1, 0); the axis flips y because the screen's y
  // runs down.
  if (_stickFinger == id) {
    Vec2 d = (p - stick.centre) / stick.radius;
    if (d.Length() > 1) d = d.Normalized();
    _knob = d;
    _stick = {d.x, -d.y};
  }
}

void TouchControls::ReleaseAll() {
  _buttonFingers.clear();
  _stickFinger = kNone;
  _stick = _knob = {};
}

int TouchControls::OverlaySortingLayer() const { return SortingLayers::IdOf("UIControls"); }

void TouchControls::DrawOverlay(RenderContext& ctx) {
  SDL_Renderer* r = ctx.device.renderer;
  Uint8 a = static_cast<Uint8>(std::clamp(alpha, 0.f, 1.f) * 255);
  Circle s = joystickArea();
  _FillCircle(r, s.centre, s.radius, {255, 255, 255, static_cast<Uint8>(a / 2)});
  _FillCircle(r, s.centre + _knob * s.radius, s.radius * 0.45f, {255, 255, 255, a});
  for (const char* b : kButtons) {
    Circle c = button(b);
    Uint8 shade = held(b) ? 255 : 200;
    _FillCircle(r, c.centre, c.radius, {shade, shade, shade, a});
    _DrawLabel(ctx, b, c, static_cast<Uint8>(std::min(255, a * 2)));
  }
}

void TouchControls::_DrawLabel(RenderContext& ctx, const std::string& name, const Circle& c, Uint8 alpha) {
  Label& label = _labels[name];
  const int px = std::max(8, static_cast<int>(std::lround(c.radius * 0.45f)));
  if (!label.texture || label.device != ctx.device.id || label.px != px) {
    if (label.texture && RenderDevice::IsAlive(label.device)) SDL_DestroyTexture(label.texture);
    // Reset first, so a failure below leaves no texture and the next draw tries again.
    label = {};
    TTF_Font* font = Font::Get(Font::kDefault, px);
    SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, name.c_str(), {255, 255, 255, 255}) : nullptr;
    if (!s) return;
    label.texture = SDL_CreateTextureFromSurface(ctx.device.renderer, s);
    label.w = s->w;
    label.h = s->h;
    SDL_FreeSurface(s);
    if (!label.texture) return;
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    label.device = ctx.device.id;
    label.px = px;
  }
  // Dark letters read on the light disc.
  SDL_FRect dst{std::round(c.centre.x - static_cast<float>(label.w) / 2), std::round(c.centre.y - static_cast<float>(label.h) / 2),
                static_cast<float>(label.w), static_cast<float>(label.h)};
  SDL_SetTextureColorMod(label.texture, 30, 30, 40);
  SDL_SetTextureAlphaMod(label.texture, alpha);
  SDL_RenderCopyF(ctx.device.renderer, label.texture, nullptr, &dst);
}

}  // namespace engine
