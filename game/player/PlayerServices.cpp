/*
 * Finds the game manager and the HUD anew on each call through the current runtime, so no pointer
 * is kept here that a scene change could leave stale, and plays the hero's sounds through
 * CombatServices.
 */
#include "game/player/PlayerServices.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatServices.h"

namespace game::hero {

GameManager* Manager() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  return rt ? rt->FindObjectOfType<GameManager>() : nullptr;
}

GameState State() {
  GameManager* gm = Manager();
  return gm ? gm->gameState : GameState::Loading;
}

HUD* Hud() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  if (HUD* hud = rt->FindObjectOfType<HUD>()) return hud;
  std::error_code ec;
  // Without this test a missing template would still reach HUD::instance(). A file system error
  // goes to ec and counts as absent.
  if (!std::filesystem::exists(engine::Content::TemplateFile("UI/Screens/HUD"), ec)) return nullptr;
  return HUD::instance();
}

void PlaySfx(const engine::AudioClipHandle& clip) { CombatServices::PlaySfx(clip); }

void PlayRandom(const std::vector<engine::AudioClipHandle>& clips, engine::Random& random) {
  // An empty list has no valid index to draw.
  if (clips.empty()) return;
  PlaySfx(clips[static_cast<size_t>(random.Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace game::hero
