/*
 * Runs the options page from fade-in to self-destruction. Awake claims the single open slot,
 * builds the binding rows and starts _Show; Update does nothing until that fade ends, then either
 * polls a running capture or keeps the focus and handles Cancel. The setting operations write to
 * GameOptions and then call _Refresh, which repaints the widgets from the stored values, so the
 * page holds no copy of the settings. A capture runs from StartCapture through _UpdateCapture to
 * _EndCapture. Buttons reach the operations by name, through the bindings made at the end.
 */
#include "game/ui/OptionsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/ui/Focus.h"
#include "game/ui/OnClickCall.h"
#include "game/ui/ScreenAudio.h"
#include "game/ui/Texts.h"

namespace game {

namespace {
engine::Ref<OptionsScreen>& OpenOptionsPage() {
  static engine::Ref<OptionsScreen> open;
  return open;
}
// Rounds instead of truncating: 0.699 gives 69.9 and so "70%", where a plain cast would give 69.
std::string VolumePercent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }
std::string OptionOnOff(bool on) { return on ? "On" : "Off"; }
// Each language by its own name, so a player who cannot read the current one still finds theirs.
std::string LanguageName(const std::string& code) {
  if (code == "es") return "Español";
  if (code == "en") return "English";
  return code;
}
engine::Text* ButtonTextOf(const engine::Button* b) { return b ? b->GetComponent<engine::Text>() : nullptr; }
}  // namespace

OptionsScreen* OptionsScreen::Open() {
  if (OptionsScreen* p = OpenOptionsPage().Get()) return p;
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  engine::GameObject* go = rt->Instantiate(kTemplate);
  OptionsScreen* page = go ? go->GetComponentInChildren<OptionsScreen>(true) : nullptr;
  // Fills the slot here too, so IsOpen agrees with the returned pointer: a template without an
  // OptionsScreen inside gives null and an empty slot.
  OpenOptionsPage() = page;
  return page;
}

bool OptionsScreen::IsOpen() { return static_cast<bool>(OpenOptionsPage()); }

void OptionsScreen::Awake() {
  engine::Runtime& rt = gameObject()->runtime();
  // A second page removes itself before touching anything; the first one keeps the slot.
  if (OpenOptionsPage() && OpenOptionsPage().Get() != this) {
    rt.Destroy(gameObject());
    return;
  }
  OpenOptionsPage() = this;
  _openedFrame = rt.time.frameCount;
  _BuildRows();
  if (controlsPanel) controlsPanel->SetActive(false);
  if (mainPanel) mainPanel->SetActive(true);
  if (canvasFadeEffect) canvasFadeEffect->Hide();
  _Refresh();
  StartRoutine(_Show());
}

void OptionsScreen::OnDestroy() {
  // The comparison matters for a rejected duplicate, whose destruction must not clear the slot of
  // the page still open.
  if (OpenOptionsPage().Get() == this) OpenOptionsPage().Reset();
}

// Creates a row for each entry of GameOptions::Actions and wires its boxes to StartCapture. Parts
// are found by the names "Label", "Keys" and "Pad" among the row's direct children, so renaming
// one in the template leaves it unfilled or without clicks.
void OptionsScreen::_BuildRows() {
  if (!rowsParent) return;
  engine::Runtime& rt = gameObject()->runtime();
  const auto& actions = GameOptions::Actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    engine::GameObject* row = rt.Instantiate(rowTemplate, {}, {}, &rowsParent->transform());
    if (!row) return;
    row->name = actions[i].name;
    // Rows stack downward from y 0: at the default height of 34 the third row, i = 2, sits at -68.
    if (auto* rect = row->GetComponent<engine::UIRect>()) rect->anchoredPosition.y = -static_cast<float>(i) * rowHeight;
    Row r{actions[i].name, actions[i].label, {}, {}};
    for (engine::Transform* child : row->transform().children()) {
      engine::GameObject* go = child->gameObject();
      if (go->name == "Label")
        if (auto* t = go->GetComponent<engine::Text>()) t->text = actions[i].label;
      if (go->name == "Keys") r.keys = go->GetComponent<engine::Button>();
      if (go->name == "Pad") r.pad = go->GetComponent<engine::Button>();
    }
    // The listeners hold a Ref and test it, so a click arriving after the page is gone does
    // nothing.
    engine::Ref<OptionsScreen> self(this);
    const std::string action = actions[i].name;
    if (r.keys)
      r.keys->AddListener([self, action] {
        if (self) self->StartCapture(action, BindingDevice::Keyboard);
      });
    if (r.pad)
      r.pad->AddListener([self, action] {
        if (self) self->StartCapture(action, BindingDevice::Pad);
      });
    _rows.push_back(std::move(r));
  }
}

engine::Routine OptionsScreen::_Show() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
  _shown = true;
  FocusPage(gameObject(), firstButton.Get());
}

void OptionsScreen::Update() {
  if (_closing || !_shown) return;
  // Returning here keeps the Escape that ends a capture from also reaching the Cancel check below
  // in the same frame.
  if (_capturing) {
    _UpdateCapture();
    return;
  }
  if (!PageIsOnTop(gameObject())) return;
  engine::GameObject* panel = controlsShown() ? controlsPanel.Get() : mainPanel.Get();
  if (panel && !PageHasFocus(panel)) FocusPage(panel, controlsShown() ? nullptr : firstButton.Get());
  engine::Input* input = engine::Input::Current();
  // The press that opened the page must not close it again.
  if (input && gameObject()->runtime().time.frameCount != _openedFrame && input->GetButtonDown("Cancel")) {
    if (controlsShown()) ShowMain();
    else Close();
  }
}

// Puts the page in capture mode for one action and device; Update then hands over to
// _UpdateCapture. Calling it during a capture replaces the earlier one, whose binding stays
// unchanged.
void OptionsScreen::StartCapture(const std::string& action, BindingDevice device) {
  if (_closing) return;
  ScreenAudio::PlaySfx(clickSfx);
  _capturing = true;
  _captureAction = action;
  _captureDevice = device;
  _captureButton = device == BindingDevice::Keyboard ? KeyButton(action) : PadButton(action);
  _captureFrame = gameObject()->runtime().time.frameCount;
  _captureLeft = kCaptureSeconds;
  // Nothing focused while waiting: the key pressed must not also click a button.
  if (engine::UISystem* ui = engine::UISystem::Current()) ui->SetSelected(nullptr);
  _Refresh();
}

// Polls once per frame and ends the capture in one of three ways: Escape, a press that gets bound,
// or the time running out. GameOptions::Rebind is called just for the second.
void OptionsScreen::_UpdateCapture() {
  engine::Runtime& rt = gameObject()->runtime();
  engine::Input* input = engine::Input::Current();
  // The press that chose the box is not the key to bind.
  if (!input || rt.time.frameCount == _captureFrame) return;
  if (engine::UISystem* ui = engine::UISystem::Current()) ui->SetSelected(nullptr);
  const auto& keys = input->keysPressed();
  // Checked first, and against the keyboard for both devices, so Escape also cancels a pad capture
  // and cannot be bound from this page.
  if (std::find(keys.begin(), keys.end(), "Escape") != keys.end()) return _EndCapture();
  const auto& pressed = _captureDevice == BindingDevice::Keyboard ? keys : input->padButtonsPressed();
  if (!pressed.empty()) {
    GameOptions::Rebind(_captureAction, _captureDevice, pressed.front());
    return _EndCapture();
  }
  // Unscaled time, because over the pause page the time scale is 0 and scaled time would never run
  // the wait down.
  _captureLeft -= rt.time.unscaledDeltaTime;
  if (_captureLeft <= 0) _EndCapture();
}

void OptionsScreen::_EndCapture() {
  _capturing = false;
  ScreenAudio::PlaySfx(clickSfx);
  if (engine::UISystem* ui = engine::UISystem::Current(); ui && _captureButton) ui->SetSelected(_captureButton.Get());
  _Refresh();
}

engine::Button* OptionsScreen::KeyButton(const std::string& action) const {
  for (const Row& r : _rows)
    if (r.action == action) return r.keys.Get();
  return nullptr;
}

engine::Button* OptionsScreen::PadButton(const std::string& action) const {
  for (const Row& r : _rows)
    if (r.action == action) return r.pad.Get();
  return nullptr;
}

void OptionsScreen::MusicDown() {
  GameOptions::SetMusicVolume(GameOptions::MusicVolume() - 0.1f);
  _Changed();
}
void OptionsScreen::MusicUp() {
  GameOptions::SetMusicVolume(GameOptions::MusicVolume() + 0.1f);
  _Changed();
}
void OptionsScreen::EffectsDown() {
  GameOptions::SetEffectsVolume(GameOptions::EffectsVolume() - 0.1f);
  _Changed();
}
void OptionsScreen::EffectsUp() {
  GameOptions::SetEffectsVolume(GameOptions::EffectsVolume() + 0.1f);
  _Changed();
}
void OptionsScreen::ToggleFullscreen() {
  GameOptions::SetFullscreen(!GameOptions::Fullscreen());
  _Changed();
}
void OptionsScreen::ToggleFps() {
  GameOptions::SetShowFps(!GameOptions::ShowFps());
  _Changed();
}
void OptionsScreen::ResetControls() {
  GameOptions::ResetBindings();
  _Changed();
}

void OptionsScreen::NextLanguage() {
  const auto& languages = Texts::languages();
  auto it = std::find(languages.begin(), languages.end(), GameOptions::Language());
  // Wraps at the end: with two languages, index 1 gives (1 + 1) % 2 = 0. A stored language missing
  // from the list moves to index 0, and an empty list also takes that branch, which avoids a
  // modulo by zero.
  const size_t next = it == languages.end() ? 0 : (static_cast<size_t>(it - languages.begin()) + 1) % languages.size();
  if (!languages.empty()) GameOptions::SetLanguage(languages[next]);
  _Changed();
}

void OptionsScreen::ShowControls() {
  if (_closing) return;
  ScreenAudio::PlaySfx(clickSfx);
  if (mainPanel) mainPanel->SetActive(false);
  if (controlsPanel) controlsPanel->SetActive(true);
  FocusPage(controlsPanel.Get(), _rows.empty() ? nullptr : _rows.front().keys.Get());
  // ShowMain drops a capture without repainting, so a box could still read "..." from last time;
  // this puts its binding back and clears the prompt.
  _Refresh();
}

void OptionsScreen::ShowMain() {
  if (_closing) return;
  // A box clicked away from (Back, with the pointer) keeps its binding.
  _capturing = false;
  ScreenAudio::PlaySfx(clickSfx);
  if (controlsPanel) controlsPanel->SetActive(false);
  if (mainPanel) mainPanel->SetActive(true);
  FocusPage(mainPanel.Get(), controlsButton.Get());
}

void OptionsScreen::Close() {
  if (_closing) return;
  _capturing = false;
  ScreenAudio::PlaySfx(clickSfx);
  StartRoutine(_Close());
}

engine::Routine OptionsScreen::_Close() {
  // Set before the fade so that Update, StartCapture and the panel switches stop, and a second
  // Close does nothing.
  _closing = true;
  if (canvasFadeEffect) {
    // Keeps buttons from reacting during the fade, including those of the volume and toggle
    // operations, which do not test _closing.
    if (auto* group = canvasFadeEffect->canvasGroup.Get()) group->interactable = false;
    co_await canvasFadeEffect->_FadeOut();
  }
  // Comes last because the slot is freed in OnDestroy: IsOpen stays true through the fade, and the
  // pause page ignores its keys until then.
  gameObject()->runtime().Destroy(gameObject());
}

void OptionsScreen::_Changed() {
  ScreenAudio::PlaySfx(clickSfx);
  _Refresh();
}

void OptionsScreen::_Refresh() {
  const float music = GameOptions::MusicVolume(), effects = GameOptions::EffectsVolume();
  if (musicVolumeText) musicVolumeText->text = VolumePercent(music);
  if (effectsVolumeText) effectsVolumeText->text = VolumePercent(effects);
  if (musicBar) musicBar->fillAmount = music;
  if (effectsBar) effectsBar->fillAmount = effects;
  if (fullscreenText) fullscreenText->text = "Fullscreen: " + OptionOnOff(GameOptions::Fullscreen());
  if (languageText) languageText->text = "Language: " + LanguageName(GameOptions::Language());
  if (fpsText) fpsText->text = "FPS counter: " + OptionOnOff(GameOptions::ShowFps());
  for (const Row& r : _rows) {
    // All three conditions must hold, so one box at most shows "...": during a pad capture the
    // Keys box of the same action keeps its text.
    const bool waitingKey = _capturing && r.action == _captureAction && _captureDevice == BindingDevice::Keyboard;
    const bool waitingPad = _capturing && r.action == _captureAction && _captureDevice == BindingDevice::Pad;
    if (engine::Text* t = ButtonTextOf(r.keys.Get())) t->text = waitingKey ? "..." : GameOptions::BoundText(r.action, BindingDevice::Keyboard);
    if (engine::Text* t = ButtonTextOf(r.pad.Get())) t->text = waitingPad ? "..." : GameOptions::BoundText(r.action, BindingDevice::Pad);
  }
  if (promptText) {
    std::string prompt;
    if (_capturing) {
      std::string label = _captureAction;
      for (const auto& a : GameOptions::Actions())
        if (_captureAction == a.name) label = a.label;
      prompt = Texts::Translate(_captureDevice == BindingDevice::Keyboard ? "Press a key for" : "Press a pad button for") +
               " " + Texts::Translate(label) + "    " + Texts::Translate("Esc: cancel");
    }
    // Written even without a capture, as the empty string is what clears an old prompt.
    promptText->text = prompt;
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::OptionsScreen, "OptionsScreen",
  r.Field("canvasFadeEffect", &game::OptionsScreen::canvasFadeEffect);
  r.Field("clickSfx", &game::OptionsScreen::clickSfx);
  r.Field("mainPanel", &game::OptionsScreen::mainPanel);
  r.Field("controlsPanel", &game::OptionsScreen::controlsPanel);
  r.Field("firstButton", &game::OptionsScreen::firstButton);
  r.Field("controlsButton", &game::OptionsScreen::controlsButton);
  r.Field("musicVolumeText", &game::OptionsScreen::musicVolumeText);
  r.Field("effectsVolumeText", &game::OptionsScreen::effectsVolumeText);
  r.Field("musicBar", &game::OptionsScreen::musicBar);
  r.Field("effectsBar", &game::OptionsScreen::effectsBar);
  r.Field("fullscreenText", &game::OptionsScreen::fullscreenText);
  r.Field("languageText", &game::OptionsScreen::languageText);
  r.Field("fpsText", &game::OptionsScreen::fpsText);
  r.Field("rowsParent", &game::OptionsScreen::rowsParent);
  r.Field("rowTemplate", &game::OptionsScreen::rowTemplate);
  r.Field("rowHeight", &game::OptionsScreen::rowHeight);
  r.Field("promptText", &game::OptionsScreen::promptText);)

namespace {
using game::BindAction;
using game::OptionsScreen;
// Runs during static initialisation; the constant exists so that its initialiser does the
// registering. The names must match the part after the dot in the templates' call fields, such as
// "OptionsScreen.MusicDown".
const bool kOptionsActions = [] {
  BindAction<OptionsScreen, &OptionsScreen::MusicDown>("MusicDown");
  BindAction<OptionsScreen, &OptionsScreen::MusicUp>("MusicUp");
  BindAction<OptionsScreen, &OptionsScreen::EffectsDown>("EffectsDown");
  BindAction<OptionsScreen, &OptionsScreen::EffectsUp>("EffectsUp");
  BindAction<OptionsScreen, &OptionsScreen::ToggleFullscreen>("ToggleFullscreen");
  BindAction<OptionsScreen, &OptionsScreen::NextLanguage>("NextLanguage");
  BindAction<OptionsScreen, &OptionsScreen::ToggleFps>("ToggleFps");
  BindAction<OptionsScreen, &OptionsScreen::ShowControls>("ShowControls");
  BindAction<OptionsScreen, &OptionsScreen::ShowMain>("ShowMain");
  BindAction<OptionsScreen, &OptionsScreen::ResetControls>("ResetControls");
  BindAction<OptionsScreen, &OptionsScreen::Close>("Close");
  return true;
}();
}  // namespace
