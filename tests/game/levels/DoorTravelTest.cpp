// A door leads to the next level by number through the whole load sequence: the loading
// page covers the change with its bar following the load, the hero arrives at the next
// level's return door facing its way, and the level's name shows once the page is gone.
#include <algorithm>

#include "LevelsWorld.h"
#include "engine/content/Content.h"
#include "game/flow/SceneHelper.h"
#include "game/levels/doors/ScenePortal.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/LoadingScreen.h"

namespace levels_test {
namespace {

using game::GameState;

using DoorTravel = LevelsWorld;

TEST_F(DoorTravel, TheDoorTakesTheHeroToTheNextLevelsReturnDoorUnderAFillingLoadingBar) {
  InstallScene("LevelsDoorFrom", "Level02");
  InstallScene("LevelsDoorTo", "Level03");
  Visit("Level02");
  Seconds(1.1f);
  engine::Ref<game::PlayerController> hero(Hero());
  ASSERT_TRUE(hero);
  const engine::Vec2 doorAt = Named("Door")->transform().position().xy();

  PutHeroAt(doorAt + engine::Vec2{0.15f, 0});
  EXPECT_EQ(gm->gameState, GameState::Loading) << "the door opens at once";
  EXPECT_FLOAT_EQ(hero->transform().position().x, doorAt.x) << "the hero is lined up with the door";

  // Follow the loading page while the sequence runs: its bar must follow the load's own
  // progress and be full when the page goes.
  float barWhileParsed = -1, barMax = 0, progressMax = 0;
  bool pageSeen = false;
  const bool arrived = StepUntil(
      [&] {
        game::LoadingScreen* page = rt.FindObjectOfType<game::LoadingScreen>();
        if (page) {
          pageSeen = true;
          progressMax = std::max(progressMax, page->progress());
          if (page->progressBar) barMax = std::max(barMax, page->progressBar->fillAmount);
          game::SceneHelper* helper = rt.FindObjectOfType<game::SceneHelper>();
          auto load = helper ? helper->CurrentLoad() : nullptr;
          if (load && !load->isDone && load->progress > 0 && barWhileParsed < 0) barWhileParsed = page->progress();
        }
        return pageSeen && !page && game::HUD::levelNameStatic == "Nivel03";
      },
      10);
  ASSERT_TRUE(arrived) << "the sequence ends with the page gone and the name shown";
  EXPECT_GT(barWhileParsed, 0.8f) << "the bar follows the scene load, not only the sequence's stages";
  EXPECT_FLOAT_EQ(progressMax, 1.f);
  EXPECT_FLOAT_EQ(barMax, 1.f) << "the bar is full before the page goes";

  ASSERT_NE(rt.activeScene(), nullptr);
  EXPECT_EQ(rt.activeScene()->name, "Level03");
  ASSERT_TRUE(hero) << "the same hero goes on";
  EXPECT_EQ(rt.FindObjectsOfType<game::PlayerController>().size(), 1u) << "the new map's hero gave way";
  game::ScenePortal* arrival = Named("ReturnDoor")->GetComponent<game::ScenePortal>();
  const engine::Vec2 spawn = arrival->GetSpawnPosition();
  EXPECT_NEAR(hero->transform().position().x, spawn.x, 0.05f);
  EXPECT_NEAR(hero->transform().position().y, spawn.y, 0.05f);
  EXPECT_EQ(hero->transform().eulerAngles().y, 180) << "facing the way the return door's spawn point faces";
  EXPECT_EQ(gm->gameState, GameState::InGame);
  EXPECT_EQ(game::SaveSystem::LoadCurrentScene(), game::SceneId::Level03) << "the arrival is the new checkpoint";
  EXPECT_FALSE(game::ScenePortal::currentPortal) << "the door walked into is gone with its scene";
}

}  // namespace
}  // namespace levels_test
