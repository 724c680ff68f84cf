#include "game/audio/AudioManager.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"

namespace game {

namespace {
engine::Ref<AudioManager>& Cache() {
  static engine::Ref<AudioManager> cache;
  return cache;
}
}  // namespace

AudioManager* AudioManager::instance() {
  return engine::SingletonAccess(Cache(), {.templatePath = "Audio/AudioManager", .surviveLoads = true});
}

AudioManager* AudioManager::registered() { return Cache().Get(); }

void AudioManager::Awake() {
  CheckVolume();
  AudioManager* current = registered();
  if (current && current != this) gameObject()->runtime().Destroy(gameObject());
}

void AudioManager::PlaySfx(const std::vector<engine::AudioClipHandle>& audioClips) {
  if (audioClips.empty()) return;
  int i = gameObject()->runtime().random.Range(0, static_cast<int>(audioClips.size()));
  PlaySfx(audioClips[static_cast<size_t>(i)]);
}

void AudioManager::ChangePitch(float pitch) {
  if (engine::AudioSource* m = audioSourceMusic.Get()) m->pitch = pitch;
}

}  // namespace game

namespace {
// The game flow mutes through this link; it must reach (and if need be create) the manager.
[[maybe_unused]] const bool _muteLinked =
    (game::ServiceLink<game::IAudioMute>::Set([]() -> game::IAudioMute* { return game::AudioManager::instance(); }),
     true);

// The pages' sounds go through the one manager, so the title music and the level music never
// play side by side. A stand-in already in the scenes is served first (the pages' tests), and
// without the content's template the pages keep their direct fallback.
[[maybe_unused]] const bool _screenLinked = (game::ServiceLink<game::IScreenAudio>::Set([]() -> game::IScreenAudio* {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  if (auto* existing = rt->FindObjectOfType<game::IScreenAudio>()) return existing;
  std::error_code ec;
  if (!std::filesystem::exists(engine::Content::TemplateFile("Audio/AudioManager"), ec)) return nullptr;
  return game::AudioManager::instance();
}), true);
}  // namespace

ENGINE_REGISTER_COMPONENT(game::AudioManager, "AudioManager", r.Base<game::AudioPlayback>();)
