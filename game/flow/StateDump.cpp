/*
 * Adds the scene name to the JSON whenever a runtime exists, and the run's totals only when a game
 * manager does too.
 */
#include "game/flow/StateDump.h"

#include "engine/core/Runtime.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneIds.h"

namespace game {

void AddGameState(nlohmann::json& out) {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return;
  out["sceneId"] = SceneName(GetCurrentSceneId());
  GameManager* gm = rt->FindObjectOfType<GameManager>();
  if (!gm) return;
  out["gameState"] = std::string(engine::EnumName(gm->gameState));
  out["score"] = gm->totalScore;
  out["coins"] = gm->totalCoins;
  out["kills"] = gm->totalKilledEnemies;
  // Without gameData the deaths and play time are written as zero, so their keys are present
  // whenever a manager is.
  out["deaths"] = gm->gameData ? gm->gameData->deathsNumber : 0;
  out["playTime"] = gm->gameData ? gm->gameData->timePlaying : 0.0f;
}

}  // namespace game
