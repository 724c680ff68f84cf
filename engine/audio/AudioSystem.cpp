/*
 * Ties a Mixer to a Runtime for the lifetime of the service. The constructor attaches the device,
 * or falls back to headless output, and registers the system; after that AfterUpdate syncs the
 * sources and, when headless, moves the voices on by the elapsed time.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(Runtime& rt, AudioOutput output) : _rt(rt), _output(output) {
  if (_output == AudioOutput::Device) {
    std::string err;
    if (!AudioDevice::Attach(&_mixer, &err)) {
      Log::Warning("Audio: ", err, "; continuing silent");
      _output = AudioOutput::Headless;
    }
  }
  _previous = g_current;
  g_current = this;
  rt.AddSystem(this);
}

AudioSystem::~AudioSystem() {
  _rt.RemoveSystem(this);
  // Detached here because the device callback holds a pointer to _mixer, which is destroyed right
  // after this body.
  if (_output == AudioOutput::Device) AudioDevice::Attach(nullptr);
  if (g_current == this) g_current = _previous;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::SetVolumes(float master, float music, float effects) {
  _mixer.SetMasterVolume(master);
  _mixer.SetGroupVolume(AudioGroup::Music, music);
  _mixer.SetGroupVolume(AudioGroup::Effects, effects);
}

void AudioSystem::AfterUpdate() {
  for (AudioSource* s : _rt.FindObjectsOfType<AudioSource>()) s->Sync();
  if (_output != AudioOutput::Headless) return;
  _owed += static_cast<double>(_rt.time.unscaledDeltaTime) * AudioClip::kSampleRate;
  int frames = static_cast<int>(_owed);
  // The fraction is carried over so rounding does not slow playback: 735.5 owed frames advance 735
  // and leave 0.5 for the next update.
  _owed -= frames;
  if (frames > 0) _mixer.Advance(frames);
}

}  // namespace engine
