/*
 * Finds the managers the level code talks to, and wraps the sound calls so that a missing manager
 * or an empty clip makes them do nothing. Audio and Hud may build what they don't find, through
 * FoundOrBuilt; Manager only searches, and State rests on it.
 */
#include "game/levels/LevelServices.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/ui/HUD.h"

namespace game::level {

namespace {
bool HasTemplate(const char* path) {
  // With an error code passed in, a failed lookup reads as no template instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(engine::Content::TemplateFile(path), ec);
}

template <class T>
T* FoundOrBuilt(const char* templatePath) {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  if (T* found = rt->FindObjectOfType<T>()) return found;
  return HasTemplate(templatePath) ? T::instance() : nullptr;
}
}  // namespace

AudioManager* Audio() { return FoundOrBuilt<AudioManager>("Audio/AudioManager"); }

HUD* Hud() { return FoundOrBuilt<HUD>("UI/Screens/HUD"); }

GameManager* Manager() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  return rt ? rt->FindObjectOfType<GameManager>() : nullptr;
}

GameState State() {
  GameManager* gm = Manager();
  return gm ? gm->gameState : GameState::Loading;
}

void PlaySfx(const engine::AudioClipHandle& clip) {
  // Tested before Audio(), so an empty clip never causes an audio manager to be built.
  if (!clip) return;
  if (AudioManager* audio = Audio()) audio->PlaySfx(clip);
}

void PlayMusic(const engine::AudioClipHandle& clip) {
  if (!clip) return;
  if (AudioManager* audio = Audio()) audio->PlayMusic(clip);
}

void StopMusic() {
  if (AudioManager* audio = Audio()) audio->StopMusic();
}

}  // namespace game::level
