#pragma once
// The pause page: Escape or the pad's start button during play stops game time (time scale
// 0) and offers resume, music and effect volumes, fullscreen, the options page, and quitting
// to the title. The volumes and fullscreen are the options' own (GameOptions), kept in the
// settings file.
// Everything on it runs on real time, so it fades and answers while the game stands still.
// Template "UI/Screens/PauseScreen"; one at a time.
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/CanvasFadeEffect.h"

namespace game {

class PauseScreen : public engine::Component {
  ENGINE_CLASS(PauseScreen)
 public:
  static constexpr const char* kTemplate = "UI/Screens/PauseScreen";
  // Opens the page (or returns the open one); null when the template cannot be built.
  static PauseScreen* Open();
  static bool IsOpen();

  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Text> musicVolumeText;
  engine::Ref<engine::Text> effectsVolumeText;
  engine::Ref<engine::Image> musicBar;
  engine::Ref<engine::Image> effectsBar;
  engine::Ref<engine::Text> fullscreenText;
  engine::AudioClipHandle clickSfx;

  void Resume();
  void MusicDown() { _ChangeVolume(true, -0.1f); }
  void MusicUp() { _ChangeVolume(true, 0.1f); }
  void EffectsDown() { _ChangeVolume(false, -0.1f); }
  void EffectsUp() { _ChangeVolume(false, 0.1f); }
  void ToggleFullscreen();
  void OpenOptions();
  void QuitToTitle();
  bool closing() const { return _closing; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine _Show();
  engine::Routine _Close(bool toTitle);
  void _ChangeVolume(bool music, float delta);
  void _Refresh();
  void _RestoreTime();
  bool _closing = false;
  bool _pausedTime = false;
  float _scaleBefore = 1;
  uint64_t _openedFrame = 0;
  int _optionsVersion = -1;
};

}  // namespace game
