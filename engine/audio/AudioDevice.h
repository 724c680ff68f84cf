#pragma once
// The sound card, opened through SDL_mixer (float stereo at the mixer's rate) with our mixer
// hooked in as its only source. Also opens SDL_mixer for decoding alone, without playing.
#include <string>

namespace engine {

class Mixer;

class AudioDevice {
 public:
  // Opens SDL_mixer once (paused until Attach); false with *error when there is no device.
  static bool EnsureDecoder(std::string* error = nullptr);
  // Starts feeding the device from `mixer`; null detaches.
  static bool Attach(Mixer* mixer, std::string* error = nullptr);
};

}  // namespace engine
