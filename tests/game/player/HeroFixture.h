#pragma once
// The hero's test world: the shared game test world on the game's own content and physics, the
// input service driven by name, a game manager in play, a HUD stand-in with six hearts, stand-ins
// for the game-over and win pages, and a fresh data folder for the save files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/flow/ServiceLinks.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace hero_test {

using namespace engine;
using namespace game;

class WinPageStandIn : public Component, public IWinGameScreen {
  ENGINE_CLASS(WinPageStandIn)
 public:
  int shown = 0;
  void ShowScreen() override { ++shown; }
};

class GameOverStandIn : public Component, public IGameOverScreen {
  ENGINE_CLASS(GameOverStandIn)
 public:
  int shown = 0;
  void ShowScreen() override { ++shown; }
};

struct HeroFixture : ::testing::Test, test_support::GameTestWorld {
  std::vector<GameObject*> hearts;
  GameOverStandIn* gameOverPage = nullptr;
  WinPageStandIn* winPage = nullptr;

  HeroFixture() : GameTestWorld({.standInHud = true}) {
    for (auto& heart : hud->hearts) hearts.push_back(heart.Get());
    GameObject* pages = rt.CreateObject("Pages");
    gameOverPage = pages->AddComponent<GameOverStandIn>();
    winPage = pages->AddComponent<WinPageStandIn>();
  }
  ~HeroFixture() override { PlayerController::SetCurrentPortalLookup(nullptr); }

  int ActiveHearts() const {
    int n = 0;
    for (GameObject* h : hearts) n += h->activeSelf() ? 1 : 0;
    return n;
  }
};

}  // namespace hero_test
