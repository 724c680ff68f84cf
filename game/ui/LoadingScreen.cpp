#include "game/ui/LoadingScreen.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"
#include "game/flow/SceneHelper.h"
#include "game/ui/HeroArtwork.h"

namespace game {

namespace {
engine::Ref<LoadingScreen>& Cache() {
  static engine::Ref<LoadingScreen> cache;
  return cache;
}
// Stages of the sequence as the bar shows them: covered, loading, loaded.
constexpr float kCovered = 0.1f, kLoading = 0.2f, kLoaded = 0.95f;
}  // namespace

LoadingScreen* LoadingScreen::instance() {
  return engine::SingletonAccess(Cache(), {.templatePath = "UI/Screens/LoadingScreen", .surviveLoads = true});
}

void LoadingScreen::Awake() {
  SelectHeroArtwork(tumboSprite.Get(), aliceSprite.Get());
  if (canvasFadeEffect) canvasFadeEffect->Hide();
}

engine::Routine LoadingScreen::ShowScreen() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
  _stage = std::max(_stage, kCovered);
}

engine::Routine LoadingScreen::HideScreen() {
  _stage = 1;
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
  gameObject()->runtime().Destroy(gameObject());
}

// The load sequence announces the start right after starting the load, so the load to follow
// is the helper's current one.
void LoadingScreen::OnLoadSceneStart() {
  _stage = std::max(_stage, kLoading);
  if (auto* helper = gameObject()->runtime().FindObjectOfType<SceneHelper>()) TrackLoad(helper->CurrentLoad());
}
void LoadingScreen::OnNewSceneLoaded() { _stage = std::max(_stage, kLoaded); }

float LoadingScreen::progress() const {
  float p = _stage;
  if (auto load = _load.lock()) p = std::max(p, kLoading + (kLoaded - kLoading) * load->progress);
  return std::clamp(p, 0.f, 1.f);
}

void LoadingScreen::Update() {
  // Ease the bar so that jumps between stages read as movement.
  const float target = progress();
  const float dt = gameObject()->runtime().time.unscaledDeltaTime;
  _shown = std::min(target, _shown + std::max(0.f, target - _shown) * std::min(1.f, dt * 8.f) + dt * 0.05f);
  if (progressBar) progressBar->fillAmount = _shown;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LoadingScreen, "LoadingScreen",
  r.Field("tumboSprite", &game::LoadingScreen::tumboSprite);
  r.Field("aliceSprite", &game::LoadingScreen::aliceSprite);
  r.Field("canvasFadeEffect", &game::LoadingScreen::canvasFadeEffect);
  r.Field("progressBar", &game::LoadingScreen::progressBar);)
