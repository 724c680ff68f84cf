/*
 * Loads the real Sandbox content into a runtime with input, UI, audio and rendering attached, then
 * checks it after fixed steps. The systems are created before the map is loaded, and rt is
 * declared before them so that it outlives them. Input comes from overrides set by the test, so
 * the walk and the click happen at chosen steps.
 */
#include "RenderFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/demo/DemoSoundButton.h"
#include "engine/demo/Sandbox.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

namespace rendertest {

// The Sandbox map from the content, headless at 960 x 540: it loads, draws its floor, walks
// its character with the input and its button plays a sound and a burst.
TEST(Sandbox, LoadsWalksAndItsButtonPlaysASoundAndABurst) {
  Runtime rt;
  rt.fixedStepMode = true;
  WindowOptions o;
  o.headless = true;
  auto window = Window::Create(o);
  ASSERT_TRUE(window);
  Input input(rt);
  // Keeps real window events out, leaving the overrides below as the input.
  input.pollEvents = false;
  UISystem ui(rt);
  AudioSystem audio(rt, AudioOutput::Manual);
  RenderSystem render(rt, window.get());
  render.present = false;
  std::string err;
  ASSERT_TRUE(LoadSandbox(rt, &err)) << err;
  rt.StepFixed();
  rt.StepFixed();
  ASSERT_NE(Camera::main(), nullptr);
  GameObject* walker = rt.Find("Walker");
  ASSERT_NE(walker, nullptr);
  EXPECT_NE(rt.FindObjectOfType<TileLayerRenderer>(), nullptr);
  EXPECT_GT(render.lastFrame().drawn, 5);
  SDL_Color floor = window->ReadPixel(20, 520);
  // The sum is only compared with a low limit, which tells the floor from a near-black pixel
  // without fixing its colour.
  EXPECT_GT(floor.r + floor.g + floor.b, 60) << "the grass floor is drawn";

  Vec3 start = walker->transform().position();
  input.SetAxis("Horizontal", -1);
  for (int i = 0; i < 30; ++i) rt.StepFixed();
  Vec3 now = walker->transform().position();
  EXPECT_NEAR(now.x - start.x, -2, 0.1) << "half a second at 4 units per second";
  EXPECT_TRUE(walker->transform().IsMirroredX());
  EXPECT_TRUE(walker->GetComponent<Animator>()->IsPlaying("Run"));
  // Lets go of the axis held above, so the walk does not run on into the button check.
  input.ClearOverrides();

  auto* demo = rt.FindObjectOfType<DemoSoundButton>();
  ASSERT_NE(demo, nullptr);
  // Submit acts on the selected button, so the selection has to come before the press.
  demo->GetComponent<Button>()->Select();
  input.SetButton("Submit", true);
  rt.StepFixed();
  EXPECT_EQ(demo->clicks, 1);
  EXPECT_EQ(audio.mixer().voiceCount(), 1u);
  EXPECT_EQ(rt.Find("Sparks")->GetComponent<ParticleSystem>()->particleCount(), 24);
  std::string shot = ::testing::TempDir() + "/sandbox.png";
  EXPECT_TRUE(window->SaveScreenshot(shot, &err)) << err;
}

}  // namespace rendertest
