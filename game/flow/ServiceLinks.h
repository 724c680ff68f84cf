#pragma once
// How the game flow reaches managers written elsewhere (HUD, audio, screens, the hero, the
// level manager, portals) without depending on their classes. Each such manager implements
// one of the small interfaces below and, where its accessor must create it from a template,
// installs that accessor once:
//
//   const bool _linked = (game::ServiceLink<game::IHudTexts>::Set([] { return HUD::instance(); }), true);
//
// Without an installed accessor, Get() finds the first active implementer in the loaded
// scenes, or nothing; callers skip their step when there is nothing.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace game {

template <class I>
class ServiceLink {
 public:
  using Accessor = std::function<I*()>;
  static void Set(Accessor accessor) { _Slot() = std::move(accessor); }
  static I* Get() {
    if (auto& a = _Slot()) return a();
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    return rt ? rt->FindObjectOfType<I>() : nullptr;
  }

 private:
  static Accessor& _Slot() {
    static Accessor accessor;
    return accessor;
  }
};

// The HUD's texts.
class IHudTexts {
 public:
  virtual ~IHudTexts() = default;
  virtual void UpdateCoinsText(int coins) = 0;
  virtual void UpdateScoreText(int score) = 0;
  virtual void UpdateMainCamera() = 0;
};

// The audio manager's mute switches.
class IAudioMute {
 public:
  virtual ~IAudioMute() = default;
  virtual void MuteMusic() = 0;
  virtual void MuteSfx() = 0;
};

class IGameOverScreen {
 public:
  virtual ~IGameOverScreen() = default;
  virtual void ShowScreen() = 0;
};

class IWinGameScreen {
 public:
  virtual ~IWinGameScreen() = default;
  virtual void ShowScreen() = 0;
};

// The touch-controls overlay (Android).
class ITouchControls {
 public:
  virtual ~ITouchControls() = default;
  virtual void HideControls() = 0;
};

// The loading screen: both routines run on the screen itself; awaiting the handle waits for
// the fade (an ended or destroyed screen counts as finished).
class ILoadingScreen {
 public:
  virtual ~ILoadingScreen() = default;
  virtual engine::RoutineHandle StartShowScreen() = 0;
  virtual engine::RoutineHandle StartHideScreen() = 0;
};

// What the scene flow does with the hero.
class IHeroArrival {
 public:
  virtual ~IHeroArrival() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void RestartGameObject() = 0;
  // Places the hero and the camera, faces left when rotationY is 180, saves the checkpoint.
  virtual engine::RoutineHandle StartUpdatePosition(float x, float y, float rotationY) = 0;
};

// The page that says a scene could not be loaded, with the log's line, and leads back to the
// title page.
class ILoadErrorPage {
 public:
  virtual ~ILoadErrorPage() = default;
  virtual void ShowLoadError(const std::string& line) = 0;
};

// The hero's gold: the coins that are saved and spent, and that the HUD shows.
class IHeroWallet {
 public:
  virtual ~IHeroWallet() = default;
  virtual int Gold() const = 0;
};

// A scene portal as an arrival point.
class IArrivalPortal {
 public:
  virtual ~IArrivalPortal() = default;
  virtual bool IsReturnPortal() const = 0;
  virtual engine::Vec2 SpawnPosition() const = 0;
  virtual float SpawnRotationY() const = 0;
  // The door opens behind the arriving hero and closes again.
  virtual engine::RoutineHandle StartCloseDoor() = 0;
};

// The level manager's counters and its level-name banner.
class ILevelCounters {
 public:
  virtual ~ILevelCounters() = default;
  virtual void AddCoins(int coins) = 0;
  virtual void AddScore(int score) = 0;
  virtual void AddKilledEnemies(int kills) = 0;
  virtual void ShowLevelName() = 0;
};

// The level's music switches for a boss room: silence on entering the room, the boss theme
// when the battle starts.
class IBossAreaMusic {
 public:
  virtual ~IBossAreaMusic() = default;
  virtual void InBossArea() = 0;
  virtual void StartBossBattle() = 0;
};

// A weak reference to an interface implemented by a component (empty once it is destroyed).
template <class I>
engine::Ref<I> RefTo(I* p) {
  return engine::Ref<I>(p, dynamic_cast<const engine::Trackable*>(p));
}

}  // namespace game
