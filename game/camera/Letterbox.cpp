/*
 * Fits a camera's viewport to a fixed aspect ratio and converts pointer positions to match the
 * picture. Awake picks the camera, copies the instance's ratio into the static one and calls
 * SetCamera; LateUpdate calls it again when the screen's pixel size changes. The camera, the ratio
 * and the background camera are static, so instances share them and the last Awake to find a
 * camera sets the ratio. The pixel helpers read the rectangle that SetCamera last stored on the
 * camera.
 */
#include "game/camera/Letterbox.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace game {

float AspectUtility::_wantedAspectRatio = 1.333333f;
engine::Ref<engine::Camera> AspectUtility::cam;
engine::Ref<engine::Camera> AspectUtility::backgroundCam;

namespace {
// Cuts to two decimals instead of rounding, so near ratios count as equal: 1366x768 (1.7786) and
// 1920x1080 (1.7778) both give 1.77.
float Hundredths(float r) { return std::trunc(r * 100) / 100; }
float W() { return static_cast<float>(engine::Screen::width()); }
float H() { return static_cast<float>(engine::Screen::height()); }
}  // namespace

void AspectUtility::Awake() {
  engine::Camera* own = gameObject()->GetComponent<engine::Camera>();
  cam = own ? own : engine::Camera::main();
  if (!cam) {
    engine::Log::Error("No camera available");
    return;
  }
  // SetCamera is static and reads only the static ratio, so this copy has to come first.
  _wantedAspectRatio = wantedAspectRatio;
  SetCamera();
  _seenWidth = engine::Screen::width();
  _seenHeight = engine::Screen::height();
}

void AspectUtility::LateUpdate() {
  if (!cam) return;
  if (engine::Screen::width() == _seenWidth && engine::Screen::height() == _seenHeight) return;
  _seenWidth = engine::Screen::width();
  _seenHeight = engine::Screen::height();
  SetCamera();
}

void AspectUtility::SetCamera() {
  engine::Camera* c = cam.Get();
  // A screen of zero height would make the division below fail, so the old viewport is kept.
  if (!c || H() <= 0) return;
  const float r = W() / H();
  if (Hundredths(r) == Hundredths(_wantedAspectRatio)) {
    c->rect = {0, 0, 1, 1};
    // With no bars to clear, the background camera is removed; a later change of shape creates a
    // new one.
    if (engine::Camera* bg = backgroundCam.Get()) bg->gameObject()->runtime().Destroy(bg->gameObject());
    backgroundCam = nullptr;
    return;
  }
  if (r > _wantedAspectRatio) {
    // For a 1920x1080 screen and a wanted 4:3, r is 1.778 and inset 0.25: the picture starts at
    // 0.125 and is 0.75 wide, which is 1440 pixels with 240 on each side.
    const float inset = 1 - _wantedAspectRatio / r;
    c->rect = {inset / 2, 0, 1 - inset, 1};
  } else {
    // For 1280x1024 and 4:3, inset is 1 - 1.25 / 1.333 = 0.0625, so the picture is 960 pixels high
    // with 32 above and below.
    const float inset = 1 - r / _wantedAspectRatio;
    c->rect = {0, inset / 2, 1, 1 - inset};
  }
  // Later resizes keep the existing background camera, so objects do not pile up.
  if (backgroundCam) return;
  engine::Runtime& rt = c->gameObject()->runtime();
  engine::GameObject* go = rt.CreateObject("BackgroundCam");
  engine::Camera* bg = go->AddComponent<engine::Camera>();
  // The very low depth puts this camera before the others, and the zero culling mask makes it draw
  // no objects, only its black clear.
  bg->depth = static_cast<float>(INT_MIN);
  bg->clearFlags = engine::CameraClearFlags::SolidColor;
  bg->backgroundColor = {0, 0, 0, 1};
  bg->cullingMask = 0;
  backgroundCam = bg;
}

// These four cut fractions off and return 0 without a camera, while screenRect keeps fractions and
// falls back to the whole screen.
int AspectUtility::screenHeight() { return cam ? static_cast<int>(H() * cam->rect.height) : 0; }
int AspectUtility::screenWidth() { return cam ? static_cast<int>(W() * cam->rect.width) : 0; }
int AspectUtility::xOffset() { return cam ? static_cast<int>(W() * cam->rect.x) : 0; }
int AspectUtility::yOffset() { return cam ? static_cast<int>(H() * cam->rect.y) : 0; }

engine::ViewportRect AspectUtility::screenRect() {
  if (!cam) return {0, 0, W(), H()};
  const engine::ViewportRect& v = cam->rect;
  return {v.x * W(), v.y * H(), v.width * W(), v.height * H()};
}

// The result is negative when the pointer is over the left or bottom bar; it is not clamped as in
// guiMousePosition.
engine::Vec3 AspectUtility::mousePosition(engine::Vec3 pointer) {
  return {pointer.x - static_cast<float>(xOffset()), pointer.y - static_cast<float>(yOffset()), pointer.z};
}

engine::Vec2 AspectUtility::guiMousePosition(engine::Vec2 pointer) {
  const engine::ViewportRect r = screenRect();
  return {std::clamp(pointer.x, r.x, r.x + r.width), std::clamp(pointer.y, r.y, r.y + r.height)};
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::AspectUtility, "AspectUtility",
  r.Field("wantedAspectRatio", &game::AspectUtility::wantedAspectRatio);)
