/*
 * Sends the pages' sounds to the linked IScreenAudio when there is one, and otherwise plays them
 * through the current engine mixer. That fallback remembers the mixer, voice, clip and pitch of
 * its music, so asking again for the clip already playing does not restart it, and a pitch set
 * while nothing plays is used by the next track.
 */
#include "game/ui/ScreenAudio.h"

#include "engine/audio/Mixer.h"

namespace game::ScreenAudio {

namespace {
// The stand-in's one music voice.
engine::Mixer* g_mixer = nullptr;
engine::Mixer::VoiceId g_music = 0;
engine::AudioClipHandle g_musicClip;
float g_pitch = 1;
}  // namespace

void PlayMusic(const engine::AudioClipHandle& clip) {
  if (auto* audio = ServiceLink<IScreenAudio>::Get()) return audio->PlayMusic(clip);
  engine::Mixer* mixer = engine::Mixer::Current();
  if (!mixer || !clip) return;
  if (mixer != g_mixer) g_music = 0;  // a new audio service: the old voice is gone
  g_mixer = mixer;
  if (g_music && g_musicClip == clip && mixer->IsPlaying(g_music)) return;
  if (g_music) mixer->Stop(g_music);
  g_musicClip = clip;
  g_music = mixer->Play(clip, {.volume = 1, .pitch = g_pitch, .loop = true, .group = engine::AudioGroup::Music});
}

void PlaySfx(const engine::AudioClipHandle& clip) {
  if (auto* audio = ServiceLink<IScreenAudio>::Get()) return audio->PlaySfx(clip);
  if (engine::Mixer* mixer = engine::Mixer::Current(); mixer && clip) mixer->Play(clip, {});
}

void ChangePitch(float pitch) {
  if (auto* audio = ServiceLink<IScreenAudio>::Get()) return audio->ChangePitch(pitch);
  g_pitch = pitch;
  // A voice id only means something on the mixer that issued it, so a mixer other than g_mixer is
  // left alone.
  if (engine::Mixer* mixer = engine::Mixer::Current(); mixer && mixer == g_mixer && g_music && mixer->IsPlaying(g_music))
    mixer->Set(g_music, {.volume = 1, .pitch = pitch, .loop = true, .group = engine::AudioGroup::Music});
}

}  // namespace game::ScreenAudio
