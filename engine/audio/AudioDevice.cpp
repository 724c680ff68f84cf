/*
 * Opens SDL_mixer for float stereo output and, on request, makes a Mixer its music source. Attach
 * opens the device first if needed, then hooks _Feed, which SDL calls from its audio thread. The
 * open state is shared by the whole process.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace engine {

namespace {
bool g_open = false;

void _Feed(void* udata, Uint8* stream, int len) {
  // len counts bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
  static_cast<Mixer*>(udata)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

bool AudioDevice::EnsureDecoder(std::string* error) {
  if (g_open) return true;
  auto open = [] {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    return Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_F32SYS, 2, 1024) == 0;
  };
  if (!open()) {
    // No sound card (a server, a CI machine): decode anyway on SDL's silent driver.
    std::string why = SDL_GetError();
    // SDL picks its driver when the subsystem starts, so it must be shut down for the hint to
    // count in the second open().
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!open()) {
      if (error) *error = "cannot open audio: " + why;
      return false;
    }
  }
  g_open = true;
  return true;
}

bool AudioDevice::Attach(Mixer* mixer, std::string* error) {
  if (!EnsureDecoder(error)) return false;
  Mix_HookMusic(mixer ? &_Feed : nullptr, mixer);
  return true;
}

}  // namespace engine
