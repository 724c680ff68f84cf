#pragma once
// What the game's two audio managers share: one music track at a time with fades between
// tracks, one-shot effects on a shared source, looping effects owned by objects, and the
// volume check that applies wanted volumes only when they change (so fades are not undone).
//
// Music rule: asking for the track already playing changes nothing, except when that track
// is fading away (stopped by StopMusic, or being replaced by a change still under way): then
// it fades back up from where it is instead of staying silent.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class AudioPlayback : public engine::Component {
  ENGINE_CLASS(AudioPlayback)

 public:
  struct AudioLoopData {
    engine::Ref<engine::AudioSource> audioSource;
    std::string instanceId;  // decimal id of the owning object
  };

  float _musicVolume = -1;  // last applied to the music source
  float musicVolume = 1;
  float sfxVolume = 1;
  float _sfxVolume = -1;    // last applied to the effects source
  engine::Ref<engine::AudioSource> audioSourceMusic;
  engine::Ref<engine::AudioSource> audioSourceSfx;
  std::vector<AudioLoopData> audioLoops;
  engine::AudioClipHandle currentMusic;

  // Once on the effects source, louder the longer the clip (volume scale = its length in s).
  void PlaySfx(const engine::AudioClipHandle& audioClip);
  // With loop: one looping source per owner, a child of this object, until stopped or purged.
  void PlaySfx(engine::GameObject* parentObject, const engine::AudioClipHandle& audioClip, bool loop);
  // The owner's loop, whatever its clip.
  void StopSfx(engine::GameObject* parentSfx, const engine::AudioClipHandle& audioClip);
  // Drops loops that have stopped playing or whose source is gone.
  void PurgeSfx();
  // Drops every loop at once (silenced now, objects destroyed at the end of the frame).
  void RemoveAllLoopSfx();
  void PlayMusic(const engine::AudioClipHandle& audioClip);
  // Fades the music to 0; the track keeps running silently.
  void StopMusic();
  float GetSfxVolume() const { return sfxVolume; }

  engine::Routine VolumeFadeUp();
  engine::Routine VolumeFadeDown();
  engine::Routine ChangeMusicEffect();
  void CheckVolume();

  void LateUpdate() override;

  // The loop registered for an owner, or null (for tests and tools).
  engine::AudioSource* LoopOf(const engine::GameObject* owner) const;

 protected:
  // Whether music tracks loop (always for the audio manager).
  virtual bool _LoopMusic() const { return true; }

 private:
  engine::Routine _FadeBackUp();
  void _DropLoop(size_t index);
  bool _musicStopped = false;
};

std::string ClipDisplayName(const engine::AudioClipHandle& clip);

}  // namespace game
