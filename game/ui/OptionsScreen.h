#pragma once
// The options page, opened from the title page and the pause page: music and effects volume,
// full screen, language, the frames-per-second counter, and the controls panel where each
// action gets a new key or pad button (choose its box, then press the key; Esc, or five
// seconds without a press, leaves it as it was). Every change is kept in the settings file
// (GameOptions). It runs on real time, so it works over the paused game.
// Template "UI/Screens/OptionsScreen"; one at a time.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/ui/GameOptions.h"

namespace game {

class OptionsScreen : public engine::Component {
  ENGINE_CLASS(OptionsScreen)
 public:
  static constexpr const char* kTemplate = "UI/Screens/OptionsScreen";
  static constexpr float kCaptureSeconds = 5;
  // Opens the page (or returns the open one); null when the template cannot be built.
  static OptionsScreen* Open();
  static bool IsOpen();

  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  engine::AudioClipHandle clickSfx;
  engine::Ref<engine::GameObject> mainPanel;
  engine::Ref<engine::GameObject> controlsPanel;
  engine::Ref<engine::Button> firstButton;     // focused when the main panel shows
  engine::Ref<engine::Button> controlsButton;  // focused again back from the controls
  engine::Ref<engine::Text> musicVolumeText;
  engine::Ref<engine::Text> effectsVolumeText;
  engine::Ref<engine::Image> musicBar;
  engine::Ref<engine::Image> effectsBar;
  engine::Ref<engine::Text> fullscreenText;
  engine::Ref<engine::Text> languageText;
  engine::Ref<engine::Text> fpsText;
  // The controls panel: one row of `rowTemplate` per action under `rowsParent`, `rowHeight` apart.
  engine::Ref<engine::GameObject> rowsParent;
  std::string rowTemplate = "UI/Widgets/BindingRow";
  float rowHeight = 34;
  engine::Ref<engine::Text> promptText;

  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void ToggleFullscreen();
  void NextLanguage();
  void ToggleFps();
  void ShowControls();
  void ShowMain();
  void ResetControls();
  void Close();

  // Waits for the next key (or pad button) and binds it to `action`.
  void StartCapture(const std::string& action, BindingDevice device);
  bool capturing() const { return _capturing; }
  bool closing() const { return _closing; }
  bool controlsShown() const { return controlsPanel && controlsPanel->activeSelf(); }
  // The row buttons, by action name: what shows its key and its pad button.
  engine::Button* KeyButton(const std::string& action) const;
  engine::Button* PadButton(const std::string& action) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Row {
    std::string action, label;
    engine::Ref<engine::Button> keys, pad;
  };
  engine::Routine _Show();
  engine::Routine _Close();
  void _BuildRows();
  void _UpdateCapture();
  void _EndCapture();
  void _Changed();
  void _Refresh();
  std::vector<Row> _rows;
  bool _capturing = false;
  std::string _captureAction;
  BindingDevice _captureDevice = BindingDevice::Keyboard;
  engine::Ref<engine::Button> _captureButton;
  uint64_t _captureFrame = 0;
  float _captureLeft = 0;
  bool _closing = false;
  bool _shown = false;
  uint64_t _openedFrame = 0;
};

}  // namespace game
