#pragma once
// AudioManager: the one way the game makes sound. Effects go through PlaySfx, music through
// PlayMusic (see AudioPlayback for the rules). Created from "Audio/AudioManager" at first
// access and kept for the whole process; a second copy destroys itself. Looping effects end
// when a scene load starts. The pages and the combat kit play through it as well.
#include <vector>

#include "game/audio/AudioPlayback.h"
#include "game/combat/CombatServices.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"
#include "game/ui/ScreenAudio.h"

namespace game {

class AudioManager : public AudioPlayback,
                     public ISceneStateReporter,
                     public IAudioMute,
                     public IScreenAudio,
                     public ISfxPlayer {
  ENGINE_CLASS(AudioManager)

 public:
  // Searched while the cache is empty; created from its template; survives loads.
  static AudioManager* instance();
  // The registered instance without searching or creating (null when there is none).
  static AudioManager* registered();

  using AudioPlayback::PlaySfx;
  void PlaySfx(const engine::AudioClipHandle& audioClip) override { AudioPlayback::PlaySfx(audioClip); }
  // One clip of the list, uniformly at random; an empty list plays nothing.
  void PlaySfx(const std::vector<engine::AudioClipHandle>& audioClips);
  void PlayMusic(const engine::AudioClipHandle& audioClip) override { AudioPlayback::PlayMusic(audioClip); }
  void ChangePitch(float pitch) override;
  // Applied after the current frame's updates.
  void MuteMusic() override { musicVolume = 0; }
  void MuteSfx() override { sfxVolume = 0; }

  void OnLoadSceneStart() override { RemoveAllLoopSfx(); }
  void OnNewSceneLoaded() override {}

  void Awake() override;
};

}  // namespace game
