// The merchant of the store yard: near him the attack button opens the dragon store instead of
// swinging the sword, and walking away gives the sword back.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/economy/MerchantController.h"
#include "game/flow/GameManager.h"
#include "game/stores/StoreScreen.h"
#include "support/GameTestWorld.h"

namespace stores_test {
namespace {

using namespace engine;
using namespace game;

// Walks the hero up to the merchant, opens and closes the store, then walks him off again. The
// checks at each stop depend on the state left by the one before, so the order of the steps
// matters.
TEST(Merchant, NearHimAttackOpensTheStoreAndAwayFromHimTheSwordComesBack) {
  test_support::GameTestWorld world({.seed = 2, .standInHud = true});
  std::string error;
  ASSERT_TRUE(world.rt.LoadScene(test_support::FixturesDir() + "/economy/StoreYard.tmj", &error)) << error;
  world.Seconds(0.2f);
  PlayerController* hero = PlayerController::instance();
  auto* merchant = world.rt.FindObjectOfType<MerchantController>();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(merchant, nullptr);
  hero->positionated = true;
  EXPECT_FALSE(merchant->playerNear);
  EXPECT_TRUE(hero->canAttack);

  const Vec3 at = merchant->transform().position();
  // Puts the hero 0.6 below the merchant through his rigidbody; the frames stepped next let
  // physics carry out the move and notice that he is near.
  hero->GetComponent<Rigidbody2D>()->MovePosition({at.x, at.y - 0.6f});
  world.Seconds(0.1f);
  EXPECT_TRUE(merchant->playerNear);
  EXPECT_TRUE(merchant->hint->activeSelf());
  EXPECT_FALSE(hero->canAttack) << "the attack button belongs to the merchant now";

  // Fire1 is the sword's button as well, so the checks after it look at both sides: no swing has
  // begun and the store is open.
  world.Press("Fire1");
  world.Seconds(0.5f);
  EXPECT_FALSE(hero->isAttacking);
  EXPECT_TRUE(merchant->storeIsOpen);
  EXPECT_EQ(GameManager::instance()->gameState, GameState::InStore);
  StoreScreen* store = StoreScreen::instance();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->storeIsActive);

  world.Press("Cancel");
  world.Seconds(1.0f);
  EXPECT_FALSE(merchant->storeIsOpen);
  EXPECT_EQ(GameManager::instance()->gameState, GameState::InGame);

  // Three units away is out of the merchant's reach, where 0.6 was within it.
  hero->GetComponent<Rigidbody2D>()->MovePosition({at.x, at.y - 3});
  world.Seconds(0.1f);
  EXPECT_FALSE(merchant->playerNear);
  EXPECT_TRUE(hero->canAttack);
}

}  // namespace
}  // namespace stores_test
