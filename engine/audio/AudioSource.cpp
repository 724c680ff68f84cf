/*
 * Turns the component's fields into voice parameters and drives voices in the current Mixer by
 * their ids. Play and PlayOneShot start voices and keep the ids; Sync then pushes the fields to
 * them and forgets the voices that have ended. Id 0 means there is no main voice, and without a
 * current mixer Play and Sync do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/content/Registry.h"

namespace engine {

ENGINE_ENUM_NAMES(AudioGroup, {{"Music", AudioGroup::Music}, {"Effects", AudioGroup::Effects}});

VoiceParams AudioSource::_Params(float scale) const {
  VoiceParams p;
  // Only the field is clamped, not the scale: volume 0.5 with a one-shot scale of 3 gives a gain
  // of 1.5.
  p.volume = mute ? 0.f : std::clamp(volume, 0.f, 1.f) * scale;
  p.pitch = pitch;
  p.group = outputGroup;
  return p;
}

void AudioSource::Play() {
  Mixer* m = Mixer::Current();
  if (!m) return;
  if (_main) m->Stop(_main);
  _main = 0;
  _paused = false;
  // Checked after the old voice was stopped, so Play with no clip still silences the source.
  if (!clip) return;
  VoiceParams p = _Params(1);
  p.loop = loop;
  _main = m->Play(clip, p);
}

void AudioSource::Stop() {
  Mixer* m = Mixer::Current();
  if (m) {
    if (_main) m->Stop(_main);
    for (auto& [id, s] : _shots) m->Stop(id);
  }
  _main = 0;
  _paused = false;
  _shots.clear();
}

void AudioSource::Pause() {
  _paused = true;
  // Pushed at once, so the voices halt without waiting for the next frame's Sync.
  Sync();
}

void AudioSource::UnPause() {
  _paused = false;
  Sync();
}

void AudioSource::PlayOneShot(const AudioClipHandle& c, float volumeScale) {
  Mixer* m = Mixer::Current();
  if (!m || !c) return;
  // The mixer returns 0 for a clip without frames, and such a shot is not recorded.
  if (Mixer::VoiceId id = m->Play(c, _Params(std::max(0.f, volumeScale)))) _shots.emplace_back(id, std::max(0.f, volumeScale));
}

bool AudioSource::isPlaying() const {
  Mixer* m = Mixer::Current();
  return m && _main && !_paused && m->IsPlaying(_main);
}

float AudioSource::time() const {
  Mixer* m = Mixer::Current();
  return m && _main ? static_cast<float>(m->Time(_main)) : 0.f;
}

void AudioSource::SetTime(float seconds) {
  if (Mixer* m = Mixer::Current(); m && _main) m->SetTime(_main, seconds);
}

void AudioSource::Sync() {
  Mixer* m = Mixer::Current();
  if (!m) return;
  if (_main) {
    if (!m->IsPlaying(_main)) {
      _main = 0;
    } else {
      VoiceParams p = _Params(1);
      // Set replaces the voice's whole parameter set, so loop and paused have to be filled in
      // again or they would fall back to false.
      p.loop = loop;
      p.paused = _paused;
      m->Set(_main, p);
    }
  }
  std::erase_if(_shots, [m](const auto& s) { return !m->IsPlaying(s.first); });
  for (auto& [id, scale] : _shots) {
    VoiceParams p = _Params(scale);
    p.paused = _paused;
    m->Set(id, p);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::AudioSource, "AudioSource",
  r.Field("clip", &engine::AudioSource::clip);
  r.Field("volume", &engine::AudioSource::volume);
  r.Field("pitch", &engine::AudioSource::pitch);
  r.Field("loop", &engine::AudioSource::loop);
  r.Field("playOnAwake", &engine::AudioSource::playOnAwake);
  r.Field("mute", &engine::AudioSource::mute);
  r.Field("outputGroup", &engine::AudioSource::outputGroup);)
