#pragma once
// SnakeBossLink: the level wiring of a snake boss. On its first frame it builds the body of
// the snake head on its object, and it destroys the body when that boss dies.
#include "engine/core/Component.h"
#include "game/flow/Reporters.h"

namespace game {

class SnakeBossLink : public engine::Component, public IFinalBossReporter {
  ENGINE_CLASS(SnakeBossLink)
 public:
  void Start() override;
  void OnFinalBossAwake(FinalBossId) override {}
  // Every boss's death is announced to every listener: only this object's boss counts.
  void OnFinalBossDie(FinalBossId id) override;
};

}  // namespace game
