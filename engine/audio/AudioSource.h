#pragma once
// Plays clips from an object: one main clip (Play / Stop / Pause, looping or not, with a
// playback time) plus any number of one-shots over it (PlayOneShot with a volume scale,
// which may exceed 1). Fields can be changed at any time; the audio service applies them
// each frame. Music and effects are routed to their own volume groups.
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_CLASS(AudioSource)
 public:
  AudioClipHandle clip;
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  AudioGroup outputGroup = AudioGroup::Effects;

  void Play();
  void Stop();  // the main clip and the one-shots
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipHandle& c, float volumeScale = 1);
  bool isPlaying() const;  // the main clip (not paused)
  float time() const;
  void SetTime(float seconds);

  // Pushes the fields to the mixer (the audio service does it every frame).
  void Sync();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceParams _Params(float scale) const;
  Mixer::VoiceId _main = 0;
  bool _paused = false;
  std::vector<std::pair<Mixer::VoiceId, float>> _shots;  // voice, volume scale
};

}  // namespace engine
