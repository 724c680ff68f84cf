/*
 * Plays one music track with fades, one-shot effects, and looping effects tied to an owner's id.
 * PlayMusic records the wanted track in currentMusic and starts a routine that moves the source's
 * volume a little each frame; a new request stops the running routines first, so two fades do not
 * pull at the same volume. Loops are kept as records in audioLoops, and each removal goes through
 * _DropLoop.
 */
#include "game/audio/AudioPlayback.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

using engine::AudioClipHandle;
using engine::AudioSource;
using engine::GameObject;

std::string ClipDisplayName(const AudioClipHandle& clip) {
  if (!clip) return {};
  std::string n = clip->name;
  // The folder goes first so that a dot in it cannot cut the name: "v1.2/hit.wav" gives "hit". A
  // leading dot is kept, so ".wav" stays whole.
  if (size_t slash = n.find_last_of("/\\"); slash != std::string::npos) n.erase(0, slash + 1);
  if (size_t dot = n.rfind('.'); dot != std::string::npos && dot > 0) n.erase(dot);
  return n;
}

void AudioPlayback::CheckVolume() {
  // The applied value is recorded only once a source took it, so a volume wanted earlier stays
  // pending. The start value of -1 differs from the default 1, which makes the first check apply
  // it.
  if (musicVolume != _musicVolume)
    if (AudioSource* m = audioSourceMusic.Get()) {
      m->volume = musicVolume;
      _musicVolume = musicVolume;
    }
  if (sfxVolume != _sfxVolume)
    if (AudioSource* s = audioSourceSfx.Get()) {
      s->volume = sfxVolume;
      _sfxVolume = sfxVolume;
    }
}

void AudioPlayback::LateUpdate() { CheckVolume(); }

void AudioPlayback::PlaySfx(const AudioClipHandle& audioClip) {
  if (!audioClip) return;
  if (AudioSource* s = audioSourceSfx.Get()) s->PlayOneShot(audioClip, audioClip->length());
}

AudioSource* AudioPlayback::LoopOf(const GameObject* owner) const {
  if (!owner) return nullptr;
  const std::string id = std::to_string(owner->id());
  for (const AudioLoopData& l : audioLoops)
    if (l.instanceId == id && l.audioSource) return l.audioSource.Get();
  return nullptr;
}

void AudioPlayback::PlaySfx(GameObject* parentObject, const AudioClipHandle& audioClip, bool loop) {
  if (!loop) {
    PlaySfx(audioClip);
  } else if (!parentObject) {
    engine::Log::Warning("AudioManager: looping effect ", ClipDisplayName(audioClip), " asked for without an owner");
  } else if (audioClip && !LoopOf(parentObject)) {
    const std::string id = std::to_string(parentObject->id());
    GameObject* go = gameObject()->runtime().CreateObject("Sfx" + ClipDisplayName(audioClip) + "_" + id);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->volume = sfxVolume;
    source->clip = audioClip;
    source->loop = true;
    source->Play();
    go->transform().SetParent(&transform());
    audioLoops.push_back({source, id});
  }
  PurgeSfx();
}

void AudioPlayback::_DropLoop(size_t index) {
  if (AudioSource* s = audioLoops[index].audioSource.Get()) {
    s->Stop();
    gameObject()->runtime().Destroy(s->gameObject());
  }
  audioLoops.erase(audioLoops.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioPlayback::StopSfx(GameObject* parentSfx, const AudioClipHandle&) {
  if (!parentSfx) return;
  const std::string id = std::to_string(parentSfx->id());
  for (size_t i = 0; i < audioLoops.size(); ++i)
    if (audioLoops[i].instanceId == id) {
      _DropLoop(i);
      return;
    }
}

void AudioPlayback::PurgeSfx() {
  // Runs backwards because _DropLoop erases at i, which shifts only entries already visited. With
  // three loops i takes 2, 1, 0; with none the body is skipped.
  for (size_t i = audioLoops.size(); i-- > 0;) {
    AudioSource* s = audioLoops[i].audioSource.Get();
    if (!s || !s->isPlaying()) _DropLoop(i);
  }
}

void AudioPlayback::RemoveAllLoopSfx() {
  while (!audioLoops.empty()) _DropLoop(audioLoops.size() - 1);
}

void AudioPlayback::PlayMusic(const AudioClipHandle& clip) {
  AudioSource* music = audioSourceMusic.Get();
  if (!clip || !music) {
    CheckVolume();
    return;
  }
  if (clip == music->clip) {
    // True after StopMusic, or when a change to another track is still fading this one out. The
    // fade back up then starts from the present volume, not from 0.
    if (_musicStopped || currentMusic != clip) {
      StopAllRoutines();
      _musicStopped = false;
      currentMusic = clip;
      if (!music->isPlaying()) music->Play();
      StartRoutine(_FadeBackUp());
    }
    CheckVolume();
    return;
  }
  StopAllRoutines();
  _musicStopped = false;
  // Set before the change starts: a fade-down from silence switches tracks at once.
  currentMusic = clip;
  if (music->clip) {
    StartRoutine(ChangeMusicEffect());
  } else {
    StartRoutine(VolumeFadeUp());
    music->clip = clip;
    music->loop = _LoopMusic();
    music->Play();
  }
  engine::Log::Info("currentMusic ", ClipDisplayName(clip));
  CheckVolume();
}

// Ends any fade first so a fade-up still running cannot hold the volume against this one.
void AudioPlayback::StopMusic() {
  StopAllRoutines();
  _musicStopped = true;
  StartRoutine(VolumeFadeDown());
}

engine::Routine AudioPlayback::VolumeFadeUp() {
  if (AudioSource* m = audioSourceMusic.Get()) m->volume = 0;
  co_await _FadeBackUp();
}

engine::Routine AudioPlayback::_FadeBackUp() {
  for (;;) {
    AudioSource* m = audioSourceMusic.Get();
    if (!m) co_return;
    // The rise is 0.01 per frame, so 0 to 1 takes about 100 frames whatever their length. The
    // final assignment removes any overshoot, and also ends the fade if musicVolume was lowered
    // meanwhile.
    if (!(m->volume < musicVolume)) {
      m->volume = musicVolume;
      co_return;
    }
    m->volume += 0.01f;
    co_await engine::NextFrame();
  }
}

engine::Routine AudioPlayback::VolumeFadeDown() {
  for (;;) {
    AudioSource* m = audioSourceMusic.Get();
    if (!m) co_return;
    if (!(m->volume > 0)) {
      m->volume = 0;
      co_return;
    }
    m->volume -= 0.01f;
    co_await engine::NextFrame();
  }
}

engine::Routine AudioPlayback::ChangeMusicEffect() {
  engine::Log::Info("ChangeMusicEffect");
  co_await VolumeFadeDown();
  // Looked up again after the fade, since the source may have gone during the frames waited.
  AudioSource* m = audioSourceMusic.Get();
  if (!m) co_return;
  m->Stop();
  m->clip = currentMusic;
  m->loop = _LoopMusic();
  m->Play();
  co_await VolumeFadeUp();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::AudioPlayback, "AudioPlayback",
  r.Field("musicVolume", &game::AudioPlayback::musicVolume);
  r.Field("sfxVolume", &game::AudioPlayback::sfxVolume);
  r.Field("audioSourceMusic", &game::AudioPlayback::audioSourceMusic);
  r.Field("audioSourceSfx", &game::AudioPlayback::audioSourceSfx);)
