/*
 * A music player with a per-track loop choice, which destroys its object on Awake if an
 * AudioManager is registered.
 */
#include "game/audio/PowerUpAudioManager.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"

namespace game::CombatSystem2D {

void PowerUpAudioManager::Awake() {
  CheckVolume();
  if (AudioManager::registered()) gameObject()->runtime().Destroy(gameObject());
}

void PowerUpAudioManager::PlayMusic(const engine::AudioClipHandle& audioClip, bool loop) {
  engine::AudioSource* music = audioSourceMusic.Get();
  // loopMusic must be set before the base call, which reads it through _LoopMusic() when it starts
  // the track. Asking for the current clip leaves its looping unchanged.
  if (audioClip && music && audioClip != music->clip) {
    music->loop = loop;
    loopMusic = loop;
  }
  AudioPlayback::PlayMusic(audioClip);
}

void PowerUpAudioManager::ChangePitchMusic(float x) {
  if (engine::AudioSource* m = audioSourceMusic.Get()) m->pitch = x;
}

}  // namespace game::CombatSystem2D

ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::PowerUpAudioManager, "CombatSystem2D.PowerUpAudioManager",
  r.Base<game::AudioPlayback>();
  r.Field("loopMusic", &game::CombatSystem2D::PowerUpAudioManager::loopMusic);)
