#pragma once
// Our own mixer, because the game needs gains above 1 (effects played louder than recorded)
// and pitch: voices of float stereo clips, resampled by pitch, scaled by their volume, their
// group's volume (music or effects) and the master volume, summed and clamped to [-1, 1].
// Mix() is what the audio device calls; tests call it directly into a buffer.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioGroup { Music, Effects };

struct VoiceParams {
  float volume = 1;  // may exceed 1
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  AudioGroup group = AudioGroup::Effects;
};

class Mixer {
 public:
  using VoiceId = uint64_t;
  Mixer();
  ~Mixer();
  // The mixer of the running audio service, if any.
  static Mixer* Current();

  VoiceId Play(AudioClipHandle clip, const VoiceParams& p, double startSeconds = 0);
  void Set(VoiceId id, const VoiceParams& p);
  void Stop(VoiceId id);
  void StopAll();
  bool IsPlaying(VoiceId id) const;  // paused voices still count
  double Time(VoiceId id) const;     // seconds into the clip
  void SetTime(VoiceId id, double seconds);
  size_t voiceCount() const;

  float masterVolume() const { return _master; }
  void SetMasterVolume(float v);
  void SetGroupVolume(AudioGroup g, float v);
  float groupVolume(AudioGroup g) const { return _group[static_cast<int>(g)]; }

  // Adds every voice into `out` (interleaved stereo, `frames` frames), overwriting it.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` frames exactly as Mix would, ending voices alike, without
  // touching a sample: playback for runs that nobody hears.
  void Advance(int frames);

 private:
  struct Voice {
    AudioClipHandle clip;
    VoiceParams p;
    double pos = 0;  // frames
    std::unique_ptr<AudioStream> stream;  // for streamed clips
  };
  // Steps one voice by `frames` frames (adding into `out` when given); false once it ended.
  bool _Run(Voice& v, float* out, int frames) const;
  mutable std::mutex _lock;
  std::map<VoiceId, Voice> _voices;
  VoiceId _next = 1;
  float _master = 1;
  float _group[2] = {1, 1};
  Mixer* _previous = nullptr;
};

}  // namespace engine
