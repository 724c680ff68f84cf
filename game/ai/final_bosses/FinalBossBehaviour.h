#pragma once
// FinalBossBehaviour: an enemy with the ceremony of a final-boss fight around its state
// machine. At creation it blinks, never sleeps, asks the boss presentation for its title card
// and stands frozen until the card is gone; then the family's rule picks its first state, and
// 2 s later every door of the scene locks. Its death replaces the ordinary one: ten explosions
// around it, the doors unlock, rewards and an apple drop, the camera shakes hard, and after
// PainlessRinho the win page shows.
//
// A family plugs in through two hooks: OnFinalBossAwake (the first state of the fight) and
// OnFinalBossUpdate (every fight frame, after the current state's update). Attack states are
// ordinary EnemyState components on the boss's object.
#include <string>

#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/flow/Reporters.h"

namespace game {

// What the state dump and the HUD read of a boss.
enum class FinalBossPhase { Presenting, Fighting, Dying };

class FinalBossBehaviour : public EnemyBehaviour, public IFinalBossPresenterUI {
  ENGINE_CLASS(FinalBossBehaviour)

 public:
  static constexpr float kAwakeBlinkSeconds = 1;
  static constexpr float kFightLockDelay = 2;
  static constexpr int kDeathExplosions = 10;
  static constexpr float kExplosionSpread = 1;  // world units around the mass centre
  static constexpr float kExplosionGapMin = 0.1f;
  static constexpr float kExplosionGapMax = 0.2f;
  // With no presentation manager at all the boss waits as long as a card-less presentation.
  static constexpr float kNoPresenterWait = 3;

  FinalBossId finalBossId = FinalBossId::None;
  std::string lastDieEffect;  // template path, spawned once when the explosions end
  // The name its title card and the HUD's bar show; empty: its finalBossId's words. A kin boss
  // fights under another's id (its card, its music) but is a creature of its own.
  std::string title;
  std::string Title() const;

  // IFinalBossPresenterUI: the title card is gone, the fight begins.
  void OnFinishPresentationUI() override;

  // The family's choices.
  virtual void OnFinalBossAwake() = 0;
  virtual void OnFinalBossUpdate() = 0;

  void ReportAwake();
  void ReportDie();
  // Waits, then tells every door that the fight has started.
  engine::Routine ReportBossFight();
  // The explosion chain and everything after it, ending with the boss's removal.
  engine::Routine DestroyBossEffect();

  FinalBossPhase Phase() const;
  // The health the boss had when its fight could first be hurt (for the HUD's bar).
  int StartingHealth() const { return _startingHealth; }

  void OnDie() override;
  void OnAwakeObject() override;
  void OnEnemyAwake() override;
  void OnEnemyUpdate() override { OnFinalBossUpdate(); }

 private:
  engine::Routine _FinishWithoutPresenter();
  void _WinTheGame();
  void _SpawnRewards();
  bool _presentationFinished = false;
  bool _easyHealthApplied = false;
  int _startingHealth = 0;
};

}  // namespace game
