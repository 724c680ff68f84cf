#pragma once
// The combat kit's twin of the audio manager. Its accessor hands out the AudioManager, and a
// copy of it created next to a registered AudioManager removes itself, so the game never has
// two audio managers. Music tracks may be played without looping.
#include "game/audio/AudioManager.h"

namespace game::CombatSystem2D {

class PowerUpAudioManager : public AudioPlayback {
  ENGINE_CLASS(PowerUpAudioManager)

 public:
  bool loopMusic = true;

  static AudioManager* instance() { return AudioManager::instance(); }

  void PlayMusic(const engine::AudioClipHandle& audioClip, bool loop);
  void PlayMusic(const engine::AudioClipHandle& audioClip) { PlayMusic(audioClip, true); }
  void ChangePitchMusic(float x);
  void OnStartLoadNewLevel() { RemoveAllLoopSfx(); }
  void OnLoadNewLevel() {}

  void Awake() override;

 protected:
  bool _LoopMusic() const override { return loopMusic; }
};

}  // namespace game::CombatSystem2D
