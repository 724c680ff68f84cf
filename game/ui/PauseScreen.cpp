/*
 * Stops game time while the page is open and gives it back when it goes. Awake saves the time
 * scale and sets it to 0, _Show fades the page in, and Update watches for the closing keys; Resume
 * and QuitToTitle both end in _Close, which fades out, restores time, loads the title if asked and
 * destroys the page. While the options page is open Update stands aside, and GameOptions::version
 * tells it afterwards whether the texts and bars need repainting.
 */
#include "game/ui/PauseScreen.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "game/flow/SceneHelper.h"
#include "game/ui/Focus.h"
#include "game/ui/GameOptions.h"
#include "game/ui/OnClickCall.h"
#include "game/ui/OptionsScreen.h"
#include "game/ui/ScreenAudio.h"

namespace game {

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
  // Must come before the time scale is read: a duplicate would see the 0 set by the first page,
  // and on its way out would start time while that page is still open.
  if (Open_() && Open_().Get() != this) {
    rt.Destroy(gameObject());
    return;
  }
  Open_() = this;
  // A game slowed to 0.5 resumes at 0.5; a scale already at 0 is saved as 1, so closing the page
  // sets time moving.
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
  // The options page over this one has the keys until it is gone; it may change what shows here.
  if (OptionsScreen::IsOpen()) return;
  if (_optionsVersion != GameOptions::version()) _Refresh();
  // Also brings the focus back here once the options page has closed.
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
  // After the fade, so play stays stopped behind the fading page, and before LoadScene, so the
  // title is not loaded at time scale 0.
  _RestoreTime();
  if (toTitle)
    if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(SceneId::MainScreen);
  gameObject()->runtime().Destroy(gameObject());
}

void PauseScreen::_RestoreTime() {
  // Reached from both _Close and OnDestroy. The flag lets the first call act and the second do
  // nothing, so a time scale set in between is kept.
  if (!_pausedTime) return;
  _pausedTime = false;
  if (engine::Runtime* rt = engine::Runtime::TryCurrent()) rt->time.timeScale = _scaleBefore;
}

void PauseScreen::OnDestroy() {
  // Covers a page destroyed without _Close, for example along with its scene, which would
  // otherwise leave the game stopped.
  _RestoreTime();
  if (Open_().Get() == this) Open_().Reset();
}

void PauseScreen::ToggleFullscreen() {
  ScreenAudio::PlaySfx(clickSfx);
  GameOptions::SetFullscreen(!GameOptions::Fullscreen());
  _Refresh();
}

void PauseScreen::OpenOptions() {
  if (_closing) return;
  ScreenAudio::PlaySfx(clickSfx);
  OptionsScreen::Open();
}

void PauseScreen::_ChangeVolume(bool music, float delta) {
  if (music) GameOptions::SetMusicVolume(GameOptions::MusicVolume() + delta);
  else GameOptions::SetEffectsVolume(GameOptions::EffectsVolume() + delta);
  ScreenAudio::PlaySfx(clickSfx);
  _Refresh();
}

void PauseScreen::_Refresh() {
  // Taken here so Update does not repaint again for a change already shown.
  _optionsVersion = GameOptions::version();
  const float music = GameOptions::MusicVolume(), effects = GameOptions::EffectsVolume();
  if (musicVolumeText) musicVolumeText->text = Percent(music);
  if (effectsVolumeText) effectsVolumeText->text = Percent(effects);
  if (musicBar) musicBar->fillAmount = music;
  if (effectsBar) effectsBar->fillAmount = effects;
  if (fullscreenText) fullscreenText->text = std::string("Fullscreen: ") + (GameOptions::Fullscreen() ? "On" : "Off");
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
// Registers during static initialisation, so the names are known by the time OnClickCall::Awake
// checks them.
const bool kActions = [] {
  BindAction<PauseScreen, &PauseScreen::Resume>("Resume");
  BindAction<PauseScreen, &PauseScreen::MusicDown>("MusicDown");
  BindAction<PauseScreen, &PauseScreen::MusicUp>("MusicUp");
  BindAction<PauseScreen, &PauseScreen::EffectsDown>("EffectsDown");
  BindAction<PauseScreen, &PauseScreen::EffectsUp>("EffectsUp");
  BindAction<PauseScreen, &PauseScreen::ToggleFullscreen>("ToggleFullscreen");
  BindAction<PauseScreen, &PauseScreen::OpenOptions>("OpenOptions");
  BindAction<PauseScreen, &PauseScreen::QuitToTitle>("QuitToTitle");
  return true;
}();
}  // namespace
