#pragma once
// The audio service: owns the mixer, applies every source's fields once per frame and the
// volume settings (master, music, effects). With a device it feeds the sound card; headless
// it moves every voice on by each frame's worth of samples without mixing any, so playback
// still advances and ends deterministically; in Manual mode nobody mixes but the caller (tests).
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Runtime.h"

namespace engine {

enum class AudioOutput { Device, Headless, Manual };

class AudioSystem : public System {
 public:
  AudioSystem(Runtime& rt, AudioOutput output);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  static AudioSystem* Current();

  Mixer& mixer() { return _mixer; }
  AudioOutput output() const { return _output; }
  void SetVolumes(float master, float music, float effects);

  void AfterUpdate() override;

 private:
  Runtime& _rt;
  Mixer _mixer;
  AudioOutput _output;
  double _owed = 0;  // fractional frames carried between game frames
  AudioSystem* _previous = nullptr;
};

}  // namespace engine
