/*
 * Checks how keyboard, controller, touch and mouse events become named axes and buttons. The
 * helpers build SDL events, and the fixture's Frame hands them to Input and then steps the
 * runtime, after which the tests read the results by name. Most tests bypass SDL's own queue, so
 * they need no real device. Held state carries over from one Frame to the next, so tests release
 * what they press before checking something else. The touch tests also change the global screen
 * size and put it back at the end.
 */
#include <gtest/gtest.h>

#include "engine/content/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Screen.h"

namespace {

using namespace engine;

SDL_Event Key(SDL_Keycode k, bool down) {
  // Zeroing the event leaves the repeat field at 0, which marks a fresh press. Tests of
  // auto-repeat set it themselves.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  return e;
}
SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis a, Sint16 v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(a);
  e.caxis.value = v;
  return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  // Keeps stray events in SDL's queue out of the tests: input then arrives through HandleEvent
  // alone.
  void SetUp() override { input.pollEvents = false; }
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    // Events go in before the step, so their effect can be read as soon as Frame returns. A call
    // without events just moves time on, which ends the one-frame edges.
    for (const SDL_Event& e : events) input.HandleEvent(e);
    rt.Step(1.f / 60);
  }
  Runtime rt;
  // Declared after rt because it is built on it, and so destroyed before it.
  Input input{rt};
};

TEST_F(InputTest, KeyboardBindingsDriveAxesAndButtons) {
  struct Case {
    SDL_Keycode key;
    const char* name;
    float want;  // axis value or 1 for a held button
  };
  const Case cases[] = {
      {SDLK_LEFT, "Horizontal", -1}, {SDLK_a, "Horizontal", -1}, {SDLK_RIGHT, "Horizontal", 1},
      {SDLK_d, "Horizontal", 1},     {SDLK_UP, "Vertical", 1},   {SDLK_w, "Vertical", 1},
      {SDLK_DOWN, "Vertical", -1},   {SDLK_s, "Vertical", -1},   {SDLK_j, "Fire1", 1},
      {SDLK_SPACE, "Fire1", 1},      {SDLK_LCTRL, "Fire1", 1},   {SDLK_k, "Fire2", 1},
      {SDLK_LSHIFT, "Fire2", 1},     {SDLK_RETURN, "Submit", 1}, {SDLK_ESCAPE, "Cancel", 1},
      {SDLK_ESCAPE, "Pause", 1},     {SDLK_p, "Pause", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " -> " + c.name);
    Frame({Key(c.key, true)});
    bool axis = std::string(c.name) == "Horizontal" || std::string(c.name) == "Vertical";
    if (axis) EXPECT_EQ(input.GetAxis(c.name), c.want);
    else EXPECT_TRUE(input.GetButton(c.name));
    // Releasing the key returns the input to neutral. A key left held would disturb the next case,
    // for example by cancelling the opposite direction.
    Frame({Key(c.key, false)});
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
    EXPECT_FALSE(input.GetButton("Fire1"));
  }
  Frame({Key(SDLK_LEFT, true), Key(SDLK_RIGHT, true)});
  EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "opposite keys cancel";
}

TEST_F(InputTest, ButtonEdgesLastOneFrameAndQuickTapsCount) {
  Frame({Key(SDLK_j, true)});
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButton("Fire1"));
  Frame();
  EXPECT_FALSE(input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButton("Fire1"));
  Frame({Key(SDLK_j, false)});
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  Frame();
  EXPECT_FALSE(input.GetButtonUp("Fire1"));
  // Pressed and released between two frames: seen as a press and a release.
  Frame({Key(SDLK_k, true), Key(SDLK_k, false)});
  // A tap inside one frame reports both edges while the button itself reads as not held, so
  // polling GetButton alone would miss it.
  EXPECT_TRUE(input.GetButtonDown("Fire2"));
  EXPECT_TRUE(input.GetButtonUp("Fire2"));
  EXPECT_FALSE(input.GetButton("Fire2"));
  SDL_Event repeat = Key(SDLK_j, true);
  repeat.key.repeat = 1;
  Frame({Key(SDLK_j, true)});
  // The repeat comes a frame after the real press, so a press edge seen now could come from the
  // repeat alone.
  Frame({repeat});
  EXPECT_FALSE(input.GetButtonDown("Fire1")) << "key repeat is not a new press";
}

TEST_F(InputTest, KeysAndPadButtonsPressedThisFrameAreListedByTheirBindingNames) {
  SDL_Event repeat = Key(SDLK_l, true);
  repeat.key.repeat = 1;
  Frame({Key(SDLK_LCTRL, true), Key(SDLK_l, true), PadButton(3, SDL_CONTROLLER_BUTTON_START, true)});
  EXPECT_EQ(input.keysPressed(), (std::vector<std::string>{"Left Ctrl", "L"})) << "bound or not, in order";
  EXPECT_EQ(input.padButtonsPressed(), (std::vector<std::string>{"start"}));
  // L was already listed in the frame before. Its release here also lets the later press of L
  // count as new.
  Frame({repeat, Key(SDLK_l, false)});
  EXPECT_TRUE(input.keysPressed().empty()) << "held, repeated and released keys are no new presses";
  EXPECT_TRUE(input.padButtonsPressed().empty());
  // The names read back as bindings: a key listed here, once bound, drives its input.
  InputBindings b = InputBindings::Defaults();
  // Replaces the whole key list of Fire2, using the name exactly as keysPressed reported it.
  b.keys["Fire2"] = {"L"};
  input.SetBindings(b);
  Frame({Key(SDLK_l, true)});
  EXPECT_TRUE(input.GetButtonDown("Fire2"));
}

TEST_F(InputTest, ControllerStickDeadZoneDpadAndButtons) {
  struct StickCase {
    Sint16 x, y;
    float wantH, wantV;
  };
  // The range beyond the dead zone is stretched back to 0 to 1, so there is no jump at its edge.
  // 6000 is about 0.18 and reads 0; 16384 is about 0.5 and reads (0.5 - 0.2) / 0.8 = 0.375. SDL's
  // y axis grows downwards, hence the sign change for vertical.
  const StickCase sticks[] = {
      {6000, 0, 0, 0},                // inside the 0.2 dead zone
      {32767, 0, 1, 0},               // full right
      {0, -32768, 0, 1},              // stick up is positive vertical
      {16384, 0, (0.5f - 0.2f) / 0.8f, 0},
  };
  for (const StickCase& s : sticks) {
    Frame({PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, s.x), PadAxis(7, SDL_CONTROLLER_AXIS_LEFTY, s.y)});
    EXPECT_NEAR(input.GetAxis("Horizontal"), s.wantH, 2e-3) << s.x << "," << s.y;
    EXPECT_NEAR(input.GetAxis("Vertical"), s.wantV, 2e-3) << s.x << "," << s.y;
  }
  // Centres the stick first, so that the -1 below can come from the D-pad alone.
  Frame({PadAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 0), PadAxis(7, SDL_CONTROLLER_AXIS_LEFTY, 0),
         PadButton(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)});
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
  struct ButtonCase {
    SDL_GameControllerButton b;
    const char* name;
  };
  // B and A appear twice because one physical button may drive several names. Each pair gets its
  // own press and release.
  const ButtonCase buttons[] = {{SDL_CONTROLLER_BUTTON_A, "Fire1"}, {SDL_CONTROLLER_BUTTON_X, "Fire2"},
                                {SDL_CONTROLLER_BUTTON_B, "Fire2"}, {SDL_CONTROLLER_BUTTON_B, "Cancel"},
                                {SDL_CONTROLLER_BUTTON_A, "Submit"}, {SDL_CONTROLLER_BUTTON_START, "Pause"}};
  for (const ButtonCase& b : buttons) {
    Frame({PadButton(7, b.b, true)});
    EXPECT_TRUE(input.GetButtonDown(b.name)) << b.name;
    Frame({PadButton(7, b.b, false)});
    EXPECT_TRUE(input.GetButtonUp(b.name)) << b.name;
  }
}

TEST_F(InputTest, UnpluggedControllerOrLostFocusRequestsAPause) {
  int calls = 0;
  input.onPauseRequested = [&] { ++calls; };
  Frame({PadButton(3, SDL_CONTROLLER_BUTTON_A, true)});
  EXPECT_TRUE(input.GetButton("Fire1"));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // Has to match the id the press was sent with, since held buttons belong to a particular pad.
  removed.cdevice.which = 3;
  Frame({removed});
  EXPECT_FALSE(input.GetButton("Fire1")) << "an unplugged pad's buttons are released";
  EXPECT_TRUE(input.ConsumePauseRequest());
  // Consuming clears the request, so a second call reports nothing until another event raises it.
  EXPECT_FALSE(input.ConsumePauseRequest());
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Frame({focus});
  EXPECT_TRUE(input.pauseRequested);
  // The callback runs once for the removed pad and once for the lost focus.
  EXPECT_EQ(calls, 2);
}

TEST_F(InputTest, OverridesDriveNamesAndReadBackForRecording) {
  InputFrame f;
  f.values = {{"Horizontal", 0.5f}, {"Fire1", 1}, {"Joystick.x", -1}};
  input.ApplyFrame(f);
  // The Right key alone would give 1, so reading 0.5 shows that the override wins. The key is
  // never released, which the last check of this test relies on.
  Frame({Key(SDLK_RIGHT, true)});
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f) << "a driven name ignores the devices";
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  InputFrame now = input.CurrentValues();
  EXPECT_EQ(now.values["Horizontal"], 0.5f);
  EXPECT_EQ(now.values["Fire1"], 1);
  EXPECT_EQ(now.values["Joystick.x"], -1);
  EXPECT_EQ(now.values["Fire2"], 0);
  // The override stays in force and now drives the button to released, which gives a normal
  // release edge.
  input.SetButton("Fire1", false);
  Frame();
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  input.ClearOverrides();
  Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 1) << "back to the keyboard";
}

TEST_F(InputTest, PolledEventsFromSdlsQueue) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // Initialising SDL may queue events of its own, so the queue is emptied before the test adds its
  // own.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  input.pollEvents = true;
  SDL_Event e = Key(SDLK_d, true);
  // SDL copies the event into its queue, so a local variable is enough.
  SDL_PushEvent(&e);
  rt.Step(1.f / 60);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  rt.Step(1.f / 60);
  EXPECT_TRUE(input.quitRequested);
  // Pairs with the SDL_InitSubSystem call above; SDL counts these per subsystem.
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(InputTest, TouchJoystickAndButtonsFollowFingers) {
  // A round size keeps the conversion from pixels to fractions simple. It is global, so the last
  // line of the test has to restore it for the tests that follow.
  Screen::Set(1000, 500);
  input.SetTouchEnabled(true);
  TouchControls& t = input.touch();
  auto norm = [](Vec2 p) { return Vec2{p.x / 1000, p.y / 500}; };
  Vec2 c = t.joystickArea().centre;
  float r = t.joystickArea().radius;
  // One target lies two radii to the right, beyond the rim, to test clamping. The other lies half
  // a radius up: screen y grows downwards, so the offset is negative while the axis must read
  // +0.5.
  Vec2 start = norm(c), right = norm(c + Vec2{r * 2, 0}), up = norm(c + Vec2{0, -r * 0.5f});
  Frame({Finger(SDL_FINGERDOWN, 1, start.x, start.y), Finger(SDL_FINGERMOTION, 1, right.x, right.y)});
  EXPECT_NEAR(input.GetAxis2D("Joystick").x, 1, 1e-4) << "clamped to the rim";
  // The same finger id goes on steering the stick without a new touch.
  Frame({Finger(SDL_FINGERMOTION, 1, up.x, up.y)});
  EXPECT_NEAR(input.GetAxis2D("Joystick").y, 0.5f, 1e-3);
  Vec2 attack = norm(t.button("Attack").centre), dash = norm(t.button("Dash").centre);
  Frame({Finger(SDL_FINGERDOWN, 2, attack.x, attack.y)});
  EXPECT_TRUE(input.GetButtonDown("Attack"));
  EXPECT_NEAR(input.GetAxis2D("Joystick").y, 0.5f, 1e-3) << "a second finger leaves the stick alone";
  // Both fingers lift in one frame, and each must release its own control: the button gets its
  // release edge and the stick springs back to zero.
  Frame({Finger(SDL_FINGERUP, 2, attack.x, attack.y), Finger(SDL_FINGERUP, 1, up.x, up.y)});
  EXPECT_TRUE(input.GetButtonUp("Attack"));
  EXPECT_EQ(input.GetAxis2D("Joystick"), Vec2{});
  // The mouse drives the controls too when touch is on; a tap within one frame counts.
  SDL_Event down{}, up2{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  // Mouse events carry pixels, so the button's centre is used without the conversion that fingers
  // need.
  down.button.x = static_cast<Sint32>(t.button("Dash").centre.x);
  down.button.y = static_cast<Sint32>(t.button("Dash").centre.y);
  // The copy gives the release the same button and position as the press.
  up2 = down;
  up2.type = SDL_MOUSEBUTTONUP;
  Frame({down, up2});
  EXPECT_TRUE(input.GetButtonDown("Dash"));
  (void)dash;
  // Hidden (a title page), the controls neither draw nor take fingers, and come back as they were.
  Frame({Finger(SDL_FINGERDOWN, 5, attack.x, attack.y)});
  ASSERT_TRUE(input.GetButton("Attack"));
  input.SetTouchShown(false);
  Frame();
  EXPECT_FALSE(input.GetButton("Attack")) << "a finger held over a hidden button lets go";
  EXPECT_FALSE(t.OverlayActive());
  Frame({Finger(SDL_FINGERUP, 5, attack.x, attack.y), Finger(SDL_FINGERDOWN, 6, attack.x, attack.y)});
  EXPECT_FALSE(input.GetButtonDown("Attack"));
  // Finger 6 went down while the controls were hidden. It is lifted before they return, so the
  // next press comes from a fresh finger.
  Frame({Finger(SDL_FINGERUP, 6, attack.x, attack.y)});
  input.SetTouchShown(true);
  EXPECT_TRUE(t.OverlayActive());
  Frame({Finger(SDL_FINGERDOWN, 7, attack.x, attack.y)});
  EXPECT_TRUE(input.GetButtonDown("Attack"));
  Frame({Finger(SDL_FINGERUP, 7, attack.x, attack.y)});
  input.SetTouchEnabled(false);
  Frame({Finger(SDL_FINGERDOWN, 4, attack.x, attack.y)});
  EXPECT_FALSE(input.GetButton("Attack")) << "touch controls off: no touch buttons";
  Screen::Set(960, 540);
}

// A phone held upright is as common as one held sideways: on every shape the joystick, its
// catch area and the two buttons lie on the screen apart from each other, so each finger lands
// on the control it aims at.
TEST(TouchControlsLayout, ControlsStayApartAndOnScreenInPortraitAndLandscape) {
  const int shapes[][2] = {{960, 540}, {250, 540}, {540, 540}, {1200, 540}};
  // One object serves all four shapes and is made before the first size is set, so the layout has
  // to follow the current screen size each time it is asked for.
  TouchControls t;
  for (auto [w, h] : shapes) {
    Screen::Set(w, h);
    const TouchControls::Circle stick = t.joystickArea(), attack = t.button("Attack"), dash = t.button("Dash");
    // The catch area is rebuilt here as the stick's circle enlarged 1.8 times, so the spacing
    // checks hold for that factor alone.
    const TouchControls::Circle catchArea{stick.centre, stick.radius * 1.8f};
    auto apart = [](const TouchControls::Circle& a, const TouchControls::Circle& b) {
      // Circles that just touch count as apart.
      return (a.centre - b.centre).Length() >= a.radius + b.radius;
    };
    auto onScreen = [&](const TouchControls::Circle& c) {
      return c.centre.x - c.radius >= 0 && c.centre.y - c.radius >= 0 && c.centre.x + c.radius <= float(w) &&
             c.centre.y + c.radius <= float(h);
    };
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_TRUE(apart(catchArea, attack));
    EXPECT_TRUE(apart(catchArea, dash));
    EXPECT_TRUE(apart(attack, dash));
    // The catch area is left out: the stick itself must fit on the screen, but its surroundings
    // are not required to.
    EXPECT_TRUE(onScreen(stick) && onScreen(attack) && onScreen(dash));
  }
  Screen::Set(960, 540);
}

TEST(InputBindingsJson, CustomBindingsReplaceTheirEntriesAndBadOnesAreRefused) {
  InputBindings b;
  std::string err;
  // Names missing from the JSON keep their defaults: Fire1 is replaced as a whole list, while
  // Fire2 is unchanged.
  ASSERT_TRUE(InputBindings::FromJson(Json::parse(R"({"keys": {"Fire1": ["L"]}, "deadZone": 0.3})"), b, &err)) << err;
  EXPECT_EQ(b.keys["Fire1"], std::vector<std::string>{"L"});
  EXPECT_EQ(b.keys["Fire2"], InputBindings::Defaults().keys["Fire2"]);
  EXPECT_FLOAT_EQ(b.deadZone, 0.3f);
  // In turn: keys that is not an object, a key name that is not a string, a dead zone out of
  // range, and a root that is not an object.
  const char* bad[] = {R"({"keys": 3})", R"({"keys": {"Fire1": [1]}})", R"({"deadZone": 2})", R"([])"};
  for (const char* j : bad) EXPECT_FALSE(InputBindings::FromJson(Json::parse(j), b, &err)) << j;

  Runtime rt;
  Input input(rt);
  input.pollEvents = false;
  LogCapture log;
  // Parsing accepts any string as a key name. An unknown one is reported when the bindings are
  // applied, so the log capture must exist before SetBindings.
  ASSERT_TRUE(InputBindings::FromJson(Json::parse(R"({"keys": {"Fire1": ["L", "NoSuchKey"]}})"), b, &err));
  input.SetBindings(b);
  EXPECT_EQ(log.Count("unknown key 'NoSuchKey'"), 1);
  input.HandleEvent(Key(SDLK_l, true));
  rt.Step(1.f / 60);
  // The unknown name does not spoil the rest of its list: L still drives Fire1.
  EXPECT_TRUE(input.GetButton("Fire1"));
}

}  // namespace
