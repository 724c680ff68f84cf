/*
 * Exercises UI layout, drawing and input by running the engine runtime against a headless window,
 * then checking pixels, focus and click counts. A test builds elements under the fixture's canvas;
 * Frame then hands synthetic SDL events to the input and steps the runtime, so a changed property
 * needs another Frame before the pixels show it. Layout boxes can be asked for without a step.
 * Element positions run y up from their anchor, while mouse events and pixels run y down from the
 * top left, so a height of 15 above the bottom edge is pixel row 85.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;

// A headless 200 x 100 frame with one canvas of the same reference size (scale 1).
class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.headless = true;
    o.logicalWidth = 200;
    o.logicalHeight = 100;
    window = Window::Create(o);
    ASSERT_TRUE(window);
    // With polling off, input comes from what Frame passes to HandleEvent, so a test's events stay
    // under its control.
    input.pollEvents = false;
    render = std::make_unique<RenderSystem>(rt, window.get());
    render->present = false;
    canvasGo = rt.CreateObject("Canvas");
    canvas = canvasGo->AddComponent<Canvas>();
    canvas->referenceResolution = {200, 100};
  }
  // The screen size is set through a static call and outlives the fixture, so a size chosen by one
  // test must not leak into the next.
  void TearDown() override { Screen::Set(960, 540); }

  // Both anchors are the same point, so nothing stretches and sizeDelta is the element's plain
  // size. Without a parent the element hangs directly under the canvas.
  GameObject* Element(const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject* go = rt.CreateObject(name, &(parent ? parent : canvasGo)->transform());
    auto* r = go->AddComponent<UIRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
  }
  // The position is measured from the canvas's bottom left corner to the button's centre. The
  // listener keeps the clicks pointer, so the counter must live as long as the button can be
  // clicked.
  Button* MakeButton(const std::string& name, Vec2 pos, int* clicks) {
    GameObject* go = Element(name, {0, 0}, pos, {20, 20});
    go->AddComponent<Image>()->color = {0.5f, 0.5f, 0.5f, 1};
    auto* b = go->AddComponent<Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Events are delivered in list order before the single step, so a press and a release in one
  // call fall into the same frame.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    for (const SDL_Event& e : events) input.HandleEvent(e);
    rt.Step(1.f / 60);
  }
  SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  // Declaration order matters: input, ui and render are built on rt, and render also holds a bare
  // pointer to the window. Destruction runs in reverse, so render goes before the window, and rt
  // goes last.
  Runtime rt;
  std::unique_ptr<Window> window;
  Input input{rt};
  UISystem ui{rt};
  std::unique_ptr<RenderSystem> render;
  GameObject* canvasGo = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UITest, AnchorsPinAndStretchAcrossScreenSizes) {
  GameObject* corner = Element("Corner", {1, 1}, {-5, -5}, {20, 10});
  // With the pivot at the top right, the position places that corner: 200 - 5 - 20 gives x 175. At
  // scale 2 on a 400-wide screen it is 400 - 10 - 40 = 350.
  corner->GetComponent<UIRect>()->pivot = {1, 1};
  GameObject* bar = Element("Bar", {0, 0}, {0, 0}, {0, 10});
  auto* br = bar->GetComponent<UIRect>();
  // The anchors now span the full width, and a sizeDelta.x of 0 adds nothing to it, so the bar is
  // as wide as the canvas.
  br->anchorMax = {1, 0};
  br->pivot = {0.5f, 0};
  struct Case {
    int w, h;
    SDL_FRect corner, bar;
  };
  // 400 x 100: scale 1 (fits the height), canvas 400 wide; 400 x 200: scale 2.
  const Case cases[] = {{200, 100, {175, 5, 20, 10}, {0, 90, 200, 10}},
                        {400, 100, {375, 5, 20, 10}, {0, 90, 400, 10}},
                        {400, 200, {350, 10, 40, 20}, {0, 180, 400, 20}}};
  for (const Case& c : cases) {
    Screen::Set(c.w, c.h);
    SDL_FRect a = canvas->ToScreen(canvas->BoxOf(corner)), b = canvas->ToScreen(canvas->BoxOf(bar));
    EXPECT_NEAR(a.x, c.corner.x, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(a.y, c.corner.y, 1e-3);
    EXPECT_NEAR(a.w, c.corner.w, 1e-3);
    EXPECT_NEAR(b.y, c.bar.y, 1e-3);
    EXPECT_NEAR(b.w, c.bar.w, 1e-3);
    EXPECT_NEAR(b.h, c.bar.h, 1e-3);
  }
}

TEST_F(UITest, CanvasGroupAlphaMultipliesDownTheTree) {
  GameObject* panel = Element("Panel", {0.5f, 0.5f}, {}, {100, 50});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Element("Inner", {0.5f, 0.5f}, {}, {40, 20}, panel);
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  inner->AddComponent<Image>()->color = {1, 1, 1, 1};
  Frame();
  SDL_Color c = window->ReadPixel(100, 50);
  // 255 x 0.5 x 0.5 is about 64 over the black background; the tolerance leaves room for rounding.
  EXPECT_NEAR(c.r, 64, 3);
  EXPECT_NEAR(canvas->GroupAlpha(inner), 0.25f, 1e-6);
  panel->GetComponent<CanvasGroup>()->alpha = 0;
  Frame();
  EXPECT_EQ(window->ReadPixel(100, 50).r, 0);
}

TEST_F(UITest, FilledImageCutsFromItsOrigin) {
  // Centred and 100 wide, the bar covers x 50..150, so a fill of 0.25 keeps 25 pixels at whichever
  // end is the origin.
  GameObject* bar = Element("Bar", {0.5f, 0.5f}, {}, {100, 20});
  auto* img = bar->AddComponent<Image>();
  img->color = {0, 1, 0, 1};
  img->type = ImageType::Filled;
  img->fillAmount = 0.25f;
  Frame();
  EXPECT_EQ(window->ReadPixel(60, 50).g, 255);   // first quarter: x 50..75
  EXPECT_EQ(window->ReadPixel(90, 50).g, 0);
  img->fillOrigin = 1;
  Frame();
  EXPECT_EQ(window->ReadPixel(140, 50).g, 255);  // last quarter: x 125..150
  EXPECT_EQ(window->ReadPixel(60, 50).g, 0);
}

TEST_F(UITest, TextDrawsWithTheBundledFontAndCachesItsTexture) {
  GameObject* go = Element("Label", {0.5f, 0.5f}, {}, {200, 100});
  auto* t = go->AddComponent<Text>();
  t->text = "HELLO";
  t->fontSize = 40;
  t->alignment = TextAnchor::MiddleCenter;
  Frame();
  // Counting bright pixels proves that glyphs were drawn without tying the test to their exact
  // shapes.
  int lit = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 100; ++y) lit += window->ReadPixel(x, y).r > 128;
  EXPECT_GT(lit, 200);
  EXPECT_EQ(window->ReadPixel(5, 5).r, 0) << "centred, away from the corner";
  Frame();
  t->color = {1, 0, 0, 1};
  Frame();
  EXPECT_EQ(t->renderCount(), 1) << "same text and size: no new texture, colour only tints";
  t->text = "BYE";
  Frame();
  EXPECT_EQ(t->renderCount(), 2);
}

TEST_F(UITest, MissingFontFallsBackToTheDefault) {
  // The capture must exist before the frame that tries to open the font, or the message would be
  // missed.
  LogCapture log;
  GameObject* go = Element("Label", {0.5f, 0.5f}, {}, {200, 100});
  auto* t = go->AddComponent<Text>();
  t->text = "X";
  t->font = "fonts/none.ttf";
  Frame();
  EXPECT_EQ(t->renderCount(), 1);
  EXPECT_EQ(log.Count("cannot open font fonts/none.ttf"), 1);
}

TEST_F(UITest, MouseClickNeedsPressAndReleaseOnTheSameButton) {
  int clicks = 0;
  MakeButton("A", {50, 50}, &clicks);  // screen rect x 40..60, y 40..60
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 50, 50)});
  EXPECT_EQ(clicks, 0);
  // The release is a pixel away from the press but still inside the button, so it counts as a
  // click.
  Frame({Mouse(SDL_MOUSEBUTTONUP, 51, 49)});
  EXPECT_EQ(clicks, 1);
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 50, 50)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, 150, 50)});
  EXPECT_EQ(clicks, 1) << "released elsewhere";
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 150, 50), Mouse(SDL_MOUSEBUTTONUP, 150, 50)});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, TouchTapsClickAndBlockedOrDisabledButtonsDoNot) {
  int clicks = 0;
  Button* b = MakeButton("A", {50, 50}, &clicks);
  // SDL finger coordinates are fractions of the window, so pixel (50, 50) becomes (0.25, 0.5). The
  // release copies the press and so keeps its finger id, and each half gets its own frame.
  auto tap = [&](float x, float y) {
    SDL_Event d{};
    d.type = SDL_FINGERDOWN;
    d.tfinger.fingerId = 9;
    d.tfinger.x = x / 200;
    d.tfinger.y = y / 100;
    SDL_Event u = d;
    u.type = SDL_FINGERUP;
    Frame({d});
    Frame({u});
  };
  tap(50, 50);
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  tap(50, 50);
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  // The group sits on the canvas object, so its switches reach the button below it in the tree.
  auto* group = canvasGo->AddComponent<CanvasGroup>();
  group->interactable = false;
  tap(50, 50);
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  // An image drawn over the button takes the tap.
  Element("Cover", {0, 0}, {50, 50}, {40, 40})->AddComponent<Image>();
  tap(50, 50);
  EXPECT_EQ(clicks, 1);
  group->blocksRaycasts = false;
  tap(50, 50);
  EXPECT_EQ(clicks, 1) << "nothing under the group can be hit";
}

TEST_F(UITest, PadAndKeysMoveTheFocusToTheNearestButtonAndSubmitClicks) {
  int a = 0, b = 0, c = 0, d = 0;
  Button* left = MakeButton("Left", {30, 50}, &a);
  MakeButton("Right", {170, 50}, &b);
  Button* middle = MakeButton("Middle", {100, 50}, &c);
  Button* below = MakeButton("Below", {100, 15}, &d);
  auto pad = [](SDL_GameControllerButton btn, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 1;
    e.cbutton.button = static_cast<Uint8>(btn);
    return e;
  };
  // Gives the navigation a known starting point: Middle lies 70 units to the right, Right 140.
  left->Select();
  Frame({pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)});
  EXPECT_EQ(ui.selected(), middle) << "nearest to the right, not the far one";
  Frame({pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)});
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_DOWN;
  Frame({down});
  EXPECT_EQ(ui.selected(), below);
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  Frame({up});
  // Unlike the mouse, the pad clicks on the press; the count is checked before the release is
  // sent.
  Frame({pad(SDL_CONTROLLER_BUTTON_A, true)});
  EXPECT_EQ(d, 1) << "pad A submits the focused button";
  Frame({pad(SDL_CONTROLLER_BUTTON_A, false)});
  Frame({pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)});
  EXPECT_EQ(ui.selected(), below) << "nothing further down: the focus stays";
  EXPECT_EQ(a + b + c, 0);
  // The focus frame is drawn just outside the focused button (x 90..110, y 75..95).
  EXPECT_GT(window->ReadPixel(88, 85).r, 200);
  int cancels = 0;
  ui.onCancel.push_back([&] { ++cancels; });
  Frame({pad(SDL_CONTROLLER_BUTTON_B, true)});
  EXPECT_EQ(cancels, 1);
}

TEST_F(UITest, HeldDirectionRepeatsAfterADelay) {
  int n = 0;
  std::vector<Button*> row;
  for (int i = 0; i < 6; ++i) row.push_back(MakeButton("B" + std::to_string(i), {15.f + 30 * i, 50}, &n));
  row[0]->Select();
  input.SetAxis("Horizontal", 1);
  Frame();
  EXPECT_EQ(ui.selected(), row[1]);
  for (int i = 0; i < 20; ++i) Frame();  // 0.33 s: still in the delay
  EXPECT_EQ(ui.selected(), row[1]);
  // 34 frames after the first move is about 0.57 s: repeats fall at 0.4 and 0.52 s, taking the
  // focus from row[1] to row[3], and the next is not due until 0.64 s.
  for (int i = 0; i < 14; ++i) Frame();  // past 0.4 s, then every 0.12 s
  EXPECT_EQ(ui.selected(), row[3]);
}

TEST_F(UITest, RawImageDecodesPngBytesAndRefusesGarbage) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  // SDL writes straight into this buffer without owning or growing it, so it must be large enough
  // beforehand and must not be resized until the writing is done.
  std::vector<std::uint8_t> bytes(4096);
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The final 0 leaves the stream open, so its position can still be read as the PNG's length; it
  // must then be closed by hand.
  ASSERT_EQ(IMG_SavePNG_RW(s, rw, 0), 0);
  bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  GameObject* go = Element("Avatar", {0.5f, 0.5f}, {}, {50, 50});
  auto* raw = go->AddComponent<RawImage>();
  ASSERT_TRUE(raw->SetImageBytes(bytes));
  Frame();
  EXPECT_EQ(window->ReadPixel(100, 50).b, 255);
  // Started after the good decode, so the single expected line belongs to the refused bytes.
  LogCapture log;
  std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
  EXPECT_FALSE(raw->SetImageBytes(junk));
  // A failed decode drops the earlier picture instead of leaving it on show, and the closing Frame
  // runs the element with no texture.
  EXPECT_EQ(raw->texture, nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
  Frame();
}

}  // namespace
