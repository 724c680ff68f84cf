/*
 * Gives render tests a small real scene whose drawn result can be read back pixel by pixel. SetUp
 * builds the window, render system and camera around one Runtime; a test then adds objects, calls
 * Frame to step and draw, and compares At with a wanted colour through Near. At assumes the
 * default 100 x 100 scene, so it does not fit a MakeScene call with another size.
 */
#pragma once
// A headless frame 100 x 100 pixels, one main camera at the origin seeing 10 x 10 world
// units (10 pixels per unit), and helpers to make plain and two-colour sprites.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace rendertest {

using namespace engine;

inline std::shared_ptr<Texture> MakeTexture(int w, int h, SDL_Color left, SDL_Color right) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // The right half takes the odd column: a width of 5 splits into 2 and 3.
  SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
  return std::make_shared<Texture>(s, "test");
}

inline SpriteHandle MakeSprite(SDL_Color left, SDL_Color right, int px = 10, Vec2 pivot = {0.5f, 0.5f}) {
  auto s = std::make_shared<Sprite>();
  s->texture = MakeTexture(px, px, left, right);
  s->rect = {0, 0, px, px};
  s->pivot = pivot;
  // The default 10 pixels make a sprite 1 world unit wide, 20 pixels make 2.
  s->pixelsPerUnit = 10;
  return s;
}

constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override { MakeScene(100, 100); }
  // A headless window of `width` x `height` pixels, its render system and a black main camera.
  void MakeScene(int width, int height) {
    WindowOptions o;
    o.headless = true;
    o.logicalWidth = width;
    o.logicalHeight = height;
    std::string err;
    window = Window::Create(o, &err);
    // A fatal assertion leaves only this function, and needs it to return void.
    ASSERT_TRUE(window) << err;
    render = std::make_unique<RenderSystem>(rt, window.get());
    render->present = false;
    GameObject* camGo = rt.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0, 0, -10});
    camera = camGo->AddComponent<Camera>();
    // Half the visible height: 10 units over 100 pixels.
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::Black();
  }
  void TearDown() override {
    render.reset();
    // The screen size is global, so it is put back for tests that run later.
    Screen::Set(960, 540);
  }

  SpriteRenderer* AddSprite(const std::string& name, Vec3 pos, SpriteHandle sprite) {
    GameObject* go = rt.CreateObject(name);
    go->transform().SetPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    return sr;
  }
  void Frame() { rt.Step(1.f / 60.f); }
  // Pixel at world point (x, y).
  SDL_Color At(float x, float y) const {
    // World y points up and pixel y down: (0.2, 0.5) reads pixel (52, 45).
    return window->ReadPixel(static_cast<int>(50 + x * 10), static_cast<int>(50 - y * 10));
  }

  // Declared first and so destroyed last, after the window and the render system that use it.
  Runtime rt;
  std::unique_ptr<Window> window;
  std::unique_ptr<RenderSystem> render;
  Camera* camera = nullptr;
};

// Alpha is not compared; the tolerance applies to red, green and blue separately.
inline ::testing::AssertionResult Near(SDL_Color got, SDL_Color want, int tolerance = 3) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                       << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

}  // namespace rendertest
