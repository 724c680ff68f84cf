/*
 * Ties the segments' lifetime to the boss by looking up the components beside it at each event.
 */
#include "game/ai/final_bosses/snake/SnakeBossLink.h"

#include "engine/core/GameObject.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"
#include "game/ai/final_bosses/snake/SnakeHeadController.h"

namespace game {

void SnakeBossLink::Start() {
  if (auto* head = GetComponent<SnakeHeadController>()) head->BuildSnakeBody();
}

void SnakeBossLink::OnFinalBossDie(FinalBossId id) {
  auto* boss = GetComponent<FinalBossBehaviour>();
  auto* head = GetComponent<SnakeHeadController>();
  // Kin bosses may share an id, so enemyIsDead must also confirm that this object's own boss died.
  if (boss && head && boss->finalBossId == id && boss->enemyIsDead) head->DestroySnakeBody();
}

}  // namespace game
