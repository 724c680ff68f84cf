// God mode (`--set debug.godMode=true`), which the play-throughs rely on, keeps the hero alive
// wherever a level can kill him: he walks into Level05's lava and into its pits with his last
// heart and comes back to the rim, where a mortal hero's game ends.
#include <gtest/gtest.h>

#include "ChapterMaps.h"
#include "ChapterWorld.h"
#include "engine/physics/TileColliders.h"
#include "engine/platform/Settings.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"

namespace chapter_test {
namespace {

using engine::Vec2;

// The first cell of the wanted kind with open ground on its left, in world units: where the
// hero stands to walk right into it.
std::optional<Vec2> RimOf(const LevelMap& level, bool lava) {
  const auto& m = level.map;
  std::vector<uint8_t> floor(static_cast<size_t>(m.width * m.height), 0), spikes(floor), solid(floor);
  for (const auto& layer : m.layers) {
    if (layer.kind != engine::tiled::Layer::Kind::Tile) continue;
    std::vector<engine::TileKind> kinds;
    std::string error;
    if (!engine::TileColliders::Classify(m, layer, kinds, &error)) return std::nullopt;
    for (size_t i = 0; i < kinds.size(); ++i) {
      floor[i] |= kinds[i] == engine::TileKind::Floor;
      spikes[i] |= kinds[i] == engine::TileKind::Spikes;
      solid[i] |= kinds[i] == engine::TileKind::Wall || kinds[i] == engine::TileKind::Block;
    }
  }
  for (int row = 1; row < m.height - 1; ++row)
    for (int col = 3; col < m.width; ++col) {
      const size_t i = static_cast<size_t>(row * m.width + col);
      const bool wanted = lava ? spikes[i] != 0 : (!floor[i] && !spikes[i] && !solid[i]);
      if (!wanted) continue;
      Vec2 left = level.World((col - 1.5) * m.tileWidth, (row + 0.5) * m.tileHeight);
      Vec2 further = level.World((col - 2.5) * m.tileWidth, (row + 0.5) * m.tileHeight);
      if (OnWalkableCell(*level.walking, left) && OnWalkableCell(*level.walking, further)) return further;
    }
  return std::nullopt;
}

struct Case {
  const char* what;
  bool lava;
  bool god;
};

class GodMode : public ChapterWorld, public ::testing::WithParamInterface<Case> {};

TEST_P(GodMode, DecidesWhetherTheLastHeartIsLostForGood) {
  const Case c = GetParam();
  engine::Settings settings;
  ASSERT_TRUE(settings.ApplyOverride(std::string("debug.godMode=") + (c.god ? "true" : "false")));
  engine::Settings::SetCurrent(&settings);
  struct Restore {
    ~Restore() { engine::Settings::SetCurrent(nullptr); }
  } restore;

  std::string error;
  auto level = LoadLevel("Level05", &error);
  ASSERT_NE(level, nullptr) << error;
  std::optional<Vec2> rim = RimOf(*level, c.lava);
  ASSERT_TRUE(rim) << "Level05 has no " << c.what << " with open ground west of it";

  ASSERT_TRUE(rt.LoadScene("Level05", &error)) << error;
  game::GameManager* manager = game::GameManager::instance();
  Seconds(3);
  ASSERT_EQ(manager->gameState, game::GameState::InGame);
  ASSERT_EQ(manager->IsGodMode(), c.god) << "the setting reaches the game manager";
  game::PlayerController* hero = game::PlayerController::instance();
  ASSERT_NE(hero, nullptr);
  hero->transform().SetPosition({rim->x, rim->y, 0});
  Seconds(0.5f);
  hero->health = 1;

  input->SetAxis("Horizontal", 1);
  Seconds(1.5f);
  input->SetAxis("Horizontal", 0);
  Seconds(2);
  EXPECT_EQ(hero->health, 0) << "he fell into the " << c.what;
  EXPECT_EQ(hero->died, !c.god);
  EXPECT_EQ(manager->gameState, c.god ? game::GameState::InGame : game::GameState::GameOver);
  if (c.god) {
    EXPECT_FALSE(hero->isFalling);
    EXPECT_TRUE(OnWalkableCell(*level->walking, hero->transform().position().xy())) << "back on the rim";
  }
}

const Case kCases[] = {
    {"lava", true, true}, {"lava", true, false}, {"pit", false, true}, {"pit", false, false}};

std::string CaseName(const ::testing::TestParamInfo<Case>& i) {
  return std::string(i.param.lava ? "Lava" : "Pit") + (i.param.god ? "InGodMode" : "Mortal");
}

INSTANTIATE_TEST_SUITE_P(Level05, GodMode, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace chapter_test
