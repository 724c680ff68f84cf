#include "game/levels/LevelManager.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"
#include "engine/core/StateDump.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/economy/Coin.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneIds.h"
#include "game/levels/LevelServices.h"
#include "game/levels/RunTotals.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelName.h"

namespace game {

namespace {

constexpr const char* kTemplate = "Game/LevelManager";

engine::Vec2 PositionOf(const engine::Ref<engine::GameObject>& point) {
  return point ? point->transform().position().xy() : engine::Vec2{};
}

// The loaded level's own manager when there is one; otherwise a stand-in already in the
// scenes (the flow's and the pages' tests bring theirs).
template <class I>
I* FoundLevelManager() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  if (auto* own = rt->FindObjectOfType<LevelManager>()) return own;
  return rt->FindObjectOfType<I>();
}

// Counters reach a level without a manager of its own through one built from the template
// (never in a menu, nor in a world without the content); the win page only reads what is
// there, so a level without a manager shows no rank rather than a made-up "D".
ILevelCounters* LevelCounters() {
  if (ILevelCounters* found = FoundLevelManager<ILevelCounters>()) return found;
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt || !rt->activeScene() || IsMenuScene(GetCurrentSceneId())) return nullptr;
  std::error_code ec;
  if (!std::filesystem::exists(engine::Content::TemplateFile(kTemplate), ec)) return nullptr;
  return LevelManager::instance();
}

const bool kLinked = [] {
  ServiceLink<ILevelCounters>::Set(LevelCounters);
  ServiceLink<ILevelResults>::Set(FoundLevelManager<ILevelResults>);
  // The level's own counters beside the run's totals, for tests and replays that check a
  // level's rank.
  engine::StateDump::AddProvider("level", [](engine::Runtime& rt, nlohmann::ordered_json& out) {
    LevelManager* lm = rt.FindObjectOfType<LevelManager>();
    if (!lm) return;
    nlohmann::ordered_json& l = out["level"];
    l["coins"] = lm->coins;
    l["score"] = lm->score;
    l["kills"] = lm->killedEnemies;
    l["totalCoins"] = lm->totalCoins;
    l["totalEnemies"] = lm->totalEnemies;
  });
  return true;
}();

}  // namespace

LevelManager* LevelManager::instance() {
  static engine::Ref<LevelManager> cache;
  return engine::SingletonAccess(cache, {.searchEveryAccess = true, .templatePath = kTemplate});
}

void LevelManager::Awake() {
  _ActivateNavigation();
  level::PlayMusic(levelMusic);
  engine::Runtime& rt = gameObject()->runtime();
  totalEnemies = static_cast<int>(rt.FindObjectsOfType<EnemyController>().size());
  totalCoins = static_cast<int>(rt.FindObjectsOfType<Coin>().size());
  if (GameManager* gm = GameManager::instance()) gm->InitGame();
}

void LevelManager::_ActivateNavigation() {
  if (!navMeshSurface2d) {
    // The surface is baked by the scene builder under the map's object, so an editor
    // template cannot point at it; it may also have been switched off, so look past the
    // active-only finds.
    if (engine::Scene* scene = gameObject()->scene())
      for (engine::GameObject* root : scene->roots())
        if (auto* surface = root->GetComponentInChildren<engine::NavMeshSurface2D>(true)) {
          navMeshSurface2d = surface;
          break;
        }
  }
  if (navMeshSurface2d) navMeshSurface2d->gameObject()->SetActive(true);
}

engine::Vec2 LevelManager::GetInitPosition() const { return PositionOf(iniPos); }

engine::Vec2 LevelManager::GetFinalPosition() const { return PositionOf(finalPos); }

void LevelManager::InBossArea() { level::StopMusic(); }

void LevelManager::StartBossBattle() { level::PlayMusic(bossMusic); }

engine::RoutineHandle LevelManager::SummonBoss() { return StartRoutine(_SummonBoss()); }

engine::Routine LevelManager::_SummonBoss() { co_await engine::WaitForSeconds(0.4f); }

std::string LevelManager::RankLetter(float value) {
  if (value >= 0.8f) return "A";
  if (value >= 0.6f) return "B";
  if (value >= 0.4f) return "C";
  if (value >= 0.f) return "D";
  return "A";
}

float LevelManager::RankValue(int coins, int killed, int allCoins, int allEnemies, float previous) {
  const float enemies = static_cast<float>(allEnemies), placed = static_cast<float>(allCoins);
  if (allCoins > 0 && allEnemies > 0)
    return (static_cast<float>(killed) / enemies + static_cast<float>(coins) / placed) * 0.5f;
  if (allCoins > 0) return static_cast<float>(coins) / placed;
  if (allEnemies > 0) return static_cast<float>(killed) / enemies;
  return previous;
}

std::string LevelManager::GetRank() {
  rank = RankValue(coins, killedEnemies, totalCoins, totalEnemies, rank);
  return RankLetter(rank);
}

std::string LevelManager::GetRunRank() {
  GameManager* gm = level::Manager();
  if (!gm) return GetRank();
  const PlacedTotals placed = PlacedInLevels(static_cast<int>(GetCurrentSceneId()));
  return RunRank(gm->totalCoins, gm->totalKilledEnemies, placed);
}

int LevelManager::RunCoins() const {
  GameManager* gm = level::Manager();
  return gm ? gm->totalCoins : coins;
}

int LevelManager::RunKilledEnemies() const {
  GameManager* gm = level::Manager();
  return gm ? gm->totalKilledEnemies : killedEnemies;
}

std::string LevelManager::LevelNameText(const std::string& sceneIdName) { return LevelDisplayName(sceneIdName); }

void LevelManager::ShowLevelName() {
  const std::string text = LevelNameText(SceneName(GetCurrentSceneId()));
  if (text.empty()) return;
  if (HUD* hud = level::Hud()) hud->ShowLevelText(text);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LevelManager, "LevelManager",
  r.Field("iniPos", &game::LevelManager::iniPos);
  r.Field("finalPos", &game::LevelManager::finalPos);
  r.Field("levelMusic", &game::LevelManager::levelMusic);
  r.Field("bossMusic", &game::LevelManager::bossMusic);
  r.Field("coins", &game::LevelManager::coins);
  r.Field("score", &game::LevelManager::score);
  r.Field("killedEnemies", &game::LevelManager::killedEnemies);
  r.Field("totalEnemies", &game::LevelManager::totalEnemies);
  r.Field("totalCoins", &game::LevelManager::totalCoins);
  r.Field("rank", &game::LevelManager::rank);
  r.Field("princessOffset", &game::LevelManager::princessOffset);
  r.Field("navMeshSurface2d", &game::LevelManager::navMeshSurface2d);)
