#pragma once
// The economy's test world: the shared game test world on the game's own content and physics
// (with its gravity, which the falling pieces use), a game manager in play, a HUD stand-in with
// six hearts, a seeded generator and a fresh data folder for the save files.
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
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace economy_test {

using namespace engine;
using namespace game;

// Everything a test needs, constructible more than once in one test (for replays of a seed).
struct EconomyWorld : test_support::GameTestWorld {
  explicit EconomyWorld(uint64_t seed = 7) : GameTestWorld({.seed = seed, .standInHud = true}) {}
  ~EconomyWorld() { PlayerController::SetCurrentPortalLookup(nullptr); }
};

struct EconomyTest : ::testing::Test {
  EconomyWorld world;
  Runtime& rt = world.rt;
};

}  // namespace economy_test
