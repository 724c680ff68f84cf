#pragma once
// What the summon, teleport and activation states share.
#include "game/ai/enemies/EnemyState.h"

namespace game {
class EnemyBehaviour;
}

namespace game::AI::States::SummonSupport {

// Finishes the state when it is still the running one and `sameEntry` (the sequence belongs
// to its latest entry). A sequence that outlives its state must not finish whichever state
// the enemy runs by then.
void FinishIfStillRunning(EnemyState& state, bool sameEntry = true);

// Makes the behaviour ignore ordinary hits while raised (as an enemy hurt only through weak
// points does) and gives it back its own setting when lowered. Raising or lowering twice does
// nothing more, since a state may be left twice in a row.
class DamageGuard {
 public:
  void Raise(EnemyBehaviour* behaviour);
  void Lower();
  bool raised() const { return _raised; }

 private:
  engine::Ref<EnemyBehaviour> _behaviour;
  bool _raised = false;
  bool _saved = false;
};

}  // namespace game::AI::States::SummonSupport
