#pragma once
// Broadcast notifications. A component that wants to hear one of these inherits the
// interface next to engine::Component; an announcer reaches every active implementer of the
// loaded scenes at once with Runtime::Broadcast<I>. There is no registration and no order
// among listeners.
//
//   engine::Runtime::Current().Broadcast<ISceneStateReporter>([](auto& l) { l.OnLoadSceneStart(); });
#include "engine/core/Math.h"
#include "game/flow/Identifiers.h"

namespace game {

class ISceneStateReporter {
 public:
  virtual ~ISceneStateReporter() = default;
  virtual void OnLoadSceneStart() = 0;
  virtual void OnNewSceneLoaded() = 0;
};

class IGameStateReporter {
 public:
  virtual ~IGameStateReporter() = default;
  virtual void OnGameOver() = 0;
};

class IFinalBossStateReporter {
 public:
  virtual ~IFinalBossStateReporter() = default;
  virtual void FinalBossWasKilled() = 0;
  virtual void StartBossFight() = 0;
};

class IFinalBossReporter {
 public:
  virtual ~IFinalBossReporter() = default;
  virtual void OnFinalBossAwake(FinalBossId id) = 0;
  virtual void OnFinalBossDie(FinalBossId id) = 0;
};

class IFinalBossPresenterUI {
 public:
  virtual ~IFinalBossPresenterUI() = default;
  virtual void OnFinishPresentationUI() = 0;
};

class IStoreScreenReporter {
 public:
  virtual ~IStoreScreenReporter() = default;
  virtual void OnHideStore() = 0;
  virtual void OnShowStore() = 0;
  virtual void OnBuy() = 0;
};

class IPlayerStateReporter {
 public:
  virtual ~IPlayerStateReporter() = default;
  virtual void OnPlayerDead() = 0;
  virtual void OnPlayerReborn() = 0;
  virtual void OnExitDoor() = 0;
};

class IEnemyStateReporter {
 public:
  virtual ~IEnemyStateReporter() = default;
  virtual void EnemyWasKilled() = 0;
};

class InvisibleReport {
 public:
  virtual ~InvisibleReport() = default;
  virtual void OnInvisible() = 0;
  virtual void OnVisible() = 0;
};

// Declared for completeness: nothing announces these and nothing listens.
class IGameManagerReporter {
 public:
  virtual ~IGameManagerReporter() = default;
  virtual void OnRestartGame() = 0;
};

class ISceneReporter {
 public:
  virtual ~ISceneReporter() = default;
  virtual void OnNewFloorLoaded() = 0;
};

class IAreaManager {
 public:
  virtual ~IAreaManager() = default;
  virtual void FinalBossDestroyed() = 0;
};

class PlayerStateReporter {
 public:
  virtual ~PlayerStateReporter() = default;
  virtual void OnPlayerLastPosition(engine::Vec3 lastPosition) = 0;
};

}  // namespace game
