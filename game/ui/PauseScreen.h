#pragma once
// The pause page: Escape or the pad's start button during play stops game time (time scale
// 0) and offers resume, music and effect volumes, fullscreen, and quitting to the title.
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

  // Volumes chosen on the page, 0..1, kept for the process and applied to the mixer.
  static float musicVolume;
  static float effectsVolume;

  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Text> musicVolumeText;
  engine::Ref<engine::Text> effectsVolumeText;
  engine::Ref<engine::Image> musicBar;
  engine::Ref<engine::Image> effectsBar;
  engine::Ref<engine::Text> fullscreenText;
  engine::AudioClipHandle clickSfx;

  void Resume();
  void MusicDown() { _ChangeVolume(musicVolume, -0.1f); }
  void MusicUp() { _ChangeVolume(musicVolume, 0.1f); }
  void EffectsDown() { _ChangeVolume(effectsVolume, -0.1f); }
  void EffectsUp() { _ChangeVolume(effectsVolume, 0.1f); }
  void ToggleFullscreen();
  void QuitToTitle();
  bool closing() const { return _closing; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine _Show();
  engine::Routine _Close(bool toTitle);
  void _ChangeVolume(float& volume, float delta);
  void _Refresh();
  void _RestoreTime();
  bool _closing = false;
  bool _pausedTime = false;
  float _scaleBefore = 1;
  uint64_t _openedFrame = 0;
};

}  // namespace game
