/*
 * Creates or removes the counter to match the option, and shows the frame rate averaged over each
 * interval. Sync does nothing when the two already agree, so it can be called repeatedly.
 */
#include "game/ui/FpsCounter.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/ui/GameOptions.h"

namespace game {

FpsCounter* FpsCounter::Find() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  return rt ? rt->FindObjectOfType<FpsCounter>() : nullptr;
}

void FpsCounter::Sync() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return;
  FpsCounter* counter = Find();
  if (GameOptions::ShowFps() && !counter) {
    // Sync runs only on request, so the counter has to survive scene loads by itself.
    if (engine::GameObject* go = rt->Instantiate(kTemplate)) rt->DontDestroyOnLoad(go);
  } else if (!GameOptions::ShowFps() && counter) {
    rt->Destroy(counter->gameObject());
  }
}

void FpsCounter::Awake() {
  if (text) text->text = "FPS --";
}

void FpsCounter::Update() {
  const engine::Time& time = gameObject()->runtime().time;
  ++_frames;
  _elapsed += time.unscaledDeltaTime;
  // Waits for at least half a second, then divides by the time really passed: 30 frames in 0.5 s
  // show 60. Both sums then start again from zero.
  if (_elapsed < 0.5f) return;
  if (text) text->text = "FPS " + std::to_string(static_cast<int>(std::lround(_frames / _elapsed)));
  _frames = 0;
  _elapsed = 0;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::FpsCounter, "FpsCounter", r.Field("text", &game::FpsCounter::text);)
