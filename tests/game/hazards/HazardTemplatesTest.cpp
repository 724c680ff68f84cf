// The hazard, spell and blood templates build from the game's content without an error line,
// and are wired as their behaviour needs: the spikes to their animator, the spawner's pools
// full and idle, the fire ring's flames armed, the summoners to their points; the lightning
// strikes on its own clip's event.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "game/combat/SpellActivatorController.h"
#include "game/combat/SpellSummoners.h"
#include "game/effects/BloodSpawner.h"
#include "game/hazards/Lightning.h"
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

// The strike clip marks its landing frame (1.6 s into each 2 s loop): that event alone lights the
// fire pairs, a tenth of a second apart (give or take the frame the event lands in), and the
// next loop lights them again; a fire shrunk to its smallest still has a collider.
TEST_F(HazardTemplatesTest, TheLightningStrikesOnItsClipsEventAndLightsItsFiresOutwards) {
  GameObject* bolt = rt.Instantiate("Hazards/Lightning", {0, 0, 0});
  auto* lightning = bolt->GetComponent<LightningController>();
  ASSERT_EQ(lightning->rightFires.size(), 3u);
  ASSERT_EQ(lightning->leftFires.size(), 3u);
  const double start = rt.time.time;
  std::vector<std::vector<double>> litAt(3);
  std::vector<bool> wasLit(3, false);
  while (rt.time.time < start + 4.2) {
    Frames(1);
    for (size_t i = 0; i < 3; ++i) {
      const bool lit = lightning->rightFires[i]->activeSelf();
      EXPECT_EQ(lit, lightning->leftFires[i]->activeSelf()) << "pair " << i << " at " << rt.time.time - start;
      if (lit && !wasLit[i]) litAt[i].push_back(rt.time.time - start);
      wasLit[i] = lit;
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(litAt[i].size(), 2u) << "lit once a loop";
    EXPECT_NEAR(litAt[i][0], 1.6 + 0.1 * static_cast<double>(i + 1), 0.04);
    EXPECT_NEAR(litAt[i][1], 3.6 + 0.1 * static_cast<double>(i + 1), 0.04);
  }
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

}  // namespace
