// The hazard, spell and blood templates build from the game's content without an error line,
// and are wired as their behaviour needs: the spikes to their animator, the spawner's pools
// full and idle, the fire ring's flames armed, the summoners to their points.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "game/combat/SpellActivatorController.h"
#include "game/combat/SpellSummoners.h"
#include "game/effects/BloodSpawner.h"
#include "game/hazards/Spikes.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

struct HazardTemplatesTest : ::testing::Test, test_support::GameTestWorld {
  HazardTemplatesTest() : GameTestWorld({.seed = 2, .standInHud = true}) {}
};

TEST_F(HazardTemplatesTest, EveryHazardSpellAndBloodTemplateBuildsCleanly) {
  int built = 0;
  for (const char* folder : {"Hazards", "Spells", "Blood"}) {
    const std::filesystem::path dir = std::filesystem::path(Content::Root()) / "templates" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string path = std::string(folder) + "/" + entry.path().stem().string();
      SCOPED_TRACE(path);
      log.Clear();
      GameObject* go = rt.Instantiate(path, {0, 0, 0});
      ASSERT_NE(go, nullptr);
      Frames(2);
      for (const std::string& line : log.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
      rt.DestroyImmediate(go);
      ++built;
    }
  }
  EXPECT_GE(built, 18);
}

TEST_F(HazardTemplatesTest, TheTemplatesAreWiredAsTheirBehaviourNeeds) {
  auto* spikes = rt.Instantiate("Hazards/Spikes")->GetComponent<Spikes>();
  EXPECT_TRUE(spikes->animator);
  EXPECT_TRUE(spikes->showSpikes);

  BloodSpawner* blood = BloodSpawner::instance();
  ASSERT_NE(blood, nullptr);
  for (auto* list : {&blood->bloodSplats, &blood->dieEffects, &blood->bloodGround}) {
    ASSERT_FALSE(list->empty());
    for (auto& r : *list) EXPECT_TRUE(r && !r->activeSelf());
  }

  auto* ring = rt.Instantiate("Spells/FireRing")->GetComponent<CombatSystem2D::SpellActivatorController>();
  EXPECT_EQ(ring->impls.size(), 8u);
  EXPECT_FALSE(ring->spellHolder->activeSelf());

  auto* summoner = rt.Instantiate("Spells/CircleSummoner")->GetComponent<CombatSystem2D::SpellSummonController>();
  ASSERT_TRUE(summoner->summonPoints);
  EXPECT_EQ(summoner->summonPoints->GetPoints().size(), 5u);
}

}  // namespace
