#include "game/ui/PauseScreen.h"

#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "game/flow/SceneHelper.h"
#include "game/ui/Focus.h"
#include "game/ui/OnClickCall.h"
#include "game/ui/ScreenAudio.h"

namespace game {

float PauseScreen::musicVolume = 1;
float PauseScreen::effectsVolume = 1;

namespace {
engine::Ref<PauseScreen>& Open_() {
  static engine::Ref<PauseScreen> open;
  return open;
}
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }
}  // namespace

PauseScreen* PauseScreen::Open() {
  if (PauseScreen* p = Open_().Get()) return p;
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  engine::GameObject* go = rt->Instantiate(kTemplate);
  PauseScreen* page = go ? go->GetComponentInChildren<PauseScreen>(true) : nullptr;
  Open_() = page;
  return page;
}

bool PauseScreen::IsOpen() { return static_cast<bool>(Open_()); }

void PauseScreen::Awake() {
  engine::Runtime& rt = gameObject()->runtime();
  if (Open_() && Open_().Get() != this) {
    rt.Destroy(gameObject());
    return;
  }
  Open_() = this;
  _scaleBefore = rt.time.timeScale > 0 ? rt.time.timeScale : 1.f;
  rt.time.timeScale = 0;
  _pausedTime = true;
  _openedFrame = rt.time.frameCount;
  if (canvasFadeEffect) canvasFadeEffect->Hide();
  _Refresh();
  StartRoutine(_Show());
}

engine::Routine PauseScreen::_Show() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
  FocusPage(gameObject(), resumeButton.Get());
}

void PauseScreen::Update() {
  if (_closing) return;
  engine::Runtime& rt = gameObject()->runtime();
  if (!PageHasFocus(gameObject())) FocusPage(gameObject(), resumeButton.Get());
  engine::Input* input = engine::Input::Current();
  // The press that opened the page must not close it again.
  if (input && rt.time.frameCount != _openedFrame && (input->GetButtonDown("Pause") || input->GetButtonDown("Cancel")))
    Resume();
}

void PauseScreen::Resume() {
  if (_closing) return;
  ScreenAudio::PlaySfx(clickSfx);
  StartRoutine(_Close(false));
}

void PauseScreen::QuitToTitle() {
  if (_closing) return;
  ScreenAudio::PlaySfx(clickSfx);
  StartRoutine(_Close(true));
}

engine::Routine PauseScreen::_Close(bool toTitle) {
  _closing = true;
  if (canvasFadeEffect) {
    if (auto* group = canvasFadeEffect->canvasGroup.Get()) group->interactable = false;
    co_await canvasFadeEffect->_FadeOut();
  }
  _RestoreTime();
  if (toTitle)
    if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(SceneId::MainScreen);
  gameObject()->runtime().Destroy(gameObject());
}

void PauseScreen::_RestoreTime() {
  if (!_pausedTime) return;
  _pausedTime = false;
  if (engine::Runtime* rt = engine::Runtime::TryCurrent()) rt->time.timeScale = _scaleBefore;
}

void PauseScreen::OnDestroy() {
  _RestoreTime();
  if (Open_().Get() == this) Open_().Reset();
}

void PauseScreen::ToggleFullscreen() {
  ScreenAudio::PlaySfx(clickSfx);
  if (engine::Window* w = engine::Window::Current()) w->ToggleFullscreen();
  _Refresh();
}

void PauseScreen::_ChangeVolume(float& volume, float delta) {
  volume = std::clamp(std::round((volume + delta) * 10.f) / 10.f, 0.f, 1.f);
  if (engine::Mixer* mixer = engine::Mixer::Current()) {
    mixer->SetGroupVolume(engine::AudioGroup::Music, musicVolume);
    mixer->SetGroupVolume(engine::AudioGroup::Effects, effectsVolume);
  }
  ScreenAudio::PlaySfx(clickSfx);
  _Refresh();
}

void PauseScreen::_Refresh() {
  if (musicVolumeText) musicVolumeText->text = Percent(musicVolume);
  if (effectsVolumeText) effectsVolumeText->text = Percent(effectsVolume);
  if (musicBar) musicBar->fillAmount = musicVolume;
  if (effectsBar) effectsBar->fillAmount = effectsVolume;
  engine::Window* w = engine::Window::Current();
  if (fullscreenText) fullscreenText->text = std::string("Fullscreen: ") + (w && w->fullscreen() ? "On" : "Off");
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PauseScreen, "PauseScreen",
  r.Field("canvasFadeEffect", &game::PauseScreen::canvasFadeEffect);
  r.Field("resumeButton", &game::PauseScreen::resumeButton);
  r.Field("musicVolumeText", &game::PauseScreen::musicVolumeText);
  r.Field("effectsVolumeText", &game::PauseScreen::effectsVolumeText);
  r.Field("musicBar", &game::PauseScreen::musicBar);
  r.Field("effectsBar", &game::PauseScreen::effectsBar);
  r.Field("fullscreenText", &game::PauseScreen::fullscreenText);
  r.Field("clickSfx", &game::PauseScreen::clickSfx);)

namespace {
using game::BindAction;
using game::PauseScreen;
const bool kActions = [] {
  BindAction<PauseScreen, &PauseScreen::Resume>("Resume");
  BindAction<PauseScreen, &PauseScreen::MusicDown>("MusicDown");
  BindAction<PauseScreen, &PauseScreen::MusicUp>("MusicUp");
  BindAction<PauseScreen, &PauseScreen::EffectsDown>("EffectsDown");
  BindAction<PauseScreen, &PauseScreen::EffectsUp>("EffectsUp");
  BindAction<PauseScreen, &PauseScreen::ToggleFullscreen>("ToggleFullscreen");
  BindAction<PauseScreen, &PauseScreen::QuitToTitle>("QuitToTitle");
  return true;
}();
}  // namespace
