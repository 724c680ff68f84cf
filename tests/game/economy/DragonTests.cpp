// Companion dragons: the saved choice appears beside the hero, follows him at a mirrored offset,
// picks an awake enemy close to the hero (strictly inside two units), strikes it after a wind-up
// and recovers; a retagged target is forgotten; the companion outlives a scene load.
#include "EconomyFixture.h"
#include "game/economy/DragonController.h"
#include "game/economy/DragonRepository.h"
#include "game/persistence/SaveSystem.h"

namespace economy_test {
namespace {

// Stands in for an enemy's health. Both forms of TakeDamage write to the same list, so the tests
// do not depend on which one the dragon calls, and Die does nothing, so the enemy stays to be
// struck again.
class Target : public Component, public IDamageReporter {
  ENGINE_CLASS(Target)
 public:
  std::vector<int> hits;
  void TakeDamage(int d) override { hits.push_back(d); }
  void TakeDamage(int d, Vec2) override { hits.push_back(d); }
  void Die() override {}
};

struct Dragons : EconomyTest {
  // Builds an enemy the dragon can choose: it has the Enemy tag and layer, a box to hit, and a
  // body without gravity so that it stays at the distance the test gave it.
  GameObject* Enemy(Vec2 at, const char* name = "Dummy") {
    GameObject* go = rt.CreateObject(name);
    go->tag = "Enemy";
    go->SetLayer(Layers::NameToLayer("Enemy"));
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<Rigidbody2D>()->gravityScale = 0;
    go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.0f};
    go->AddComponent<Target>();
    return go;
  }
  // Unlocks the dragon and then makes it the current one. Both are needed, since a dragon that is
  // chosen but not unlocked never appears.
  static void Own(DragonId id, int cost = 0) {
    SaveSystem::SaveUnlockDragon(id, cost);
    SaveSystem::SaveCurrentDragon(id);
  }
  // Gives null when no dragon is in play, which several tests use as their check.
  DragonController* Companion() { return rt.FindObjectOfType<DragonController>(); }
};

TEST_F(Dragons, TheSavedOwnedChoiceAppearsBesideTheHeroAndNothingElseDoes) {
  world.Floor({-20, -20}, {20, 20});
  SaveSystem::SaveCurrentDragon(DragonId::Pyro);  // chosen but never bought
  PlayerController* hero = world.SpawnHero({1, 1});
  EXPECT_EQ(Companion(), nullptr);

  Own(DragonId::Pyro);
  // The hero was spawned before the dragon was owned, so the birth has to be asked for again.
  DragonRepository::instance()->BornDragon();
  DragonController* pyro = Companion();
  ASSERT_NE(pyro, nullptr);
  EXPECT_EQ(pyro->GetDragonId(), DragonId::Pyro);
  // The hero stands at (1, 1), so the dragon is born two units to the right and two up.
  EXPECT_EQ(pyro->transform().position().xy(), (Vec2{3, 3}));

  DragonRepository::instance()->BornDragon();
  EXPECT_EQ(rt.FindObjectsOfType<DragonController>().size(), 1u) << "the same choice is not made twice";
  (void)hero;
}

TEST_F(Dragons, WithoutAHeroBornDragonSkipsItsStep) {
  Own(DragonId::Icy);
  DragonRepository* repo = DragonRepository::instance();
  ASSERT_NE(repo, nullptr);
  repo->BornDragon();
  EXPECT_EQ(Companion(), nullptr);
  // The flag must stay false, because no dragon was made.
  EXPECT_FALSE(repo->dragonBorned);
}

TEST_F(Dragons, AnEnemyStrictlyInsideTwoUnitsOfTheHeroIsChosenAndARetaggedOneForgotten) {
  world.Floor({-20, -20}, {20, 20});
  Own(DragonId::Blaster);
  world.SpawnHero({0, 0});
  DragonController* dragon = Companion();
  ASSERT_NE(dragon, nullptr);
  dragon->canFollowEnemyX = false;
  dragon->enemyOffset = {0, 0};
  // Exactly 2.0 from the hero, the value that tells a strict comparison from one that includes the
  // bound.
  GameObject* atTwo = Enemy({0, -2.0f}, "AtTwo");
  world.Seconds(1.0f);
  EXPECT_FALSE(dragon->target) << "2.0 is not below the detection radius";

  GameObject* near = Enemy({-1.9f, 0}, "Near");
  world.Seconds(0.7f);
  EXPECT_EQ(dragon->target.Get(), near) << "chosen by its distance from the hero, not from the dragon";

  // The object still exists and is still 1.9 from the hero, so only the changed tag can make the
  // dragon let go of it.
  near->tag = "InactiveEnemy";
  world.Seconds(0.7f);
  EXPECT_NE(dragon->target.Get(), near);
  (void)atTwo;
}

TEST_F(Dragons, TheAttackWindsUpStrikesAndRecoversBeforeTheNextOne) {
  world.Floor({-20, -20}, {20, 20});
  Own(DragonId::Blaster);
  world.SpawnHero({0, 0});
  DragonController* dragon = Companion();
  ASSERT_NE(dragon, nullptr);
  GameObject* enemy = Enemy({1.5f, 0});
  // A reference into the enemy's component, so it shows new hits as they arrive. It is valid only
  // while the enemy exists.
  auto& hits = enemy->GetComponent<Target>()->hits;

  while (!dragon->attackEnemy && rt.time.time < 2) rt.StepFixed();
  // The loop above also ends at two seconds of game time, so a dragon that never attacks fails
  // here and does not hang the test.
  ASSERT_TRUE(dragon->attackEnemy);
  rt.StepFixed();
  EXPECT_FALSE(dragon->canAttack);
  world.Seconds(0.35f);
  EXPECT_TRUE(hits.empty()) << "still winding up";
  // About 1.35 s after the attack began, the bite has landed and attackEnemy is cleared, but
  // canAttack is still false. The two flags end at different times, and the gap between them is
  // the recovery.
  world.Seconds(1.0f);
  ASSERT_EQ(hits.size(), 1u) << "one bite";
  EXPECT_FALSE(dragon->attackEnemy);
  EXPECT_FALSE(dragon->canAttack) << "recovering";
  // Covers the rest of the recovery and another wind-up.
  world.Seconds(2.5f);
  EXPECT_GE(hits.size(), 2u) << "recovered and struck again";
}

TEST_F(Dragons, FacingLeftMirrorsTheRestingOffsetOverAboutHalfASecond) {
  world.Floor({-20, -20}, {20, 20});
  Own(DragonId::Chaos);
  PlayerController* hero = world.SpawnHero({0, 0});
  DragonController* dragon = Companion();
  ASSERT_NE(dragon, nullptr);
  // Lets the dragon settle from its birthplace to its resting offset, so that the turn is measured
  // from a known start.
  world.Seconds(1.5f);
  EXPECT_NEAR(dragon->currentOffset.x, dragon->offset.x, 0.01f);
  hero->transform().SetEulerAngles({0, 180, 0});
  world.Seconds(0.3f);
  // The resting x offset is negative, so facing left moves it up towards its positive mirror.
  // After 0.3 s it must lie strictly between the two, which rules out a jump.
  EXPECT_GT(dragon->currentOffset.x, dragon->offset.x) << "on its way";
  EXPECT_LT(dragon->currentOffset.x, -dragon->offset.x);
  world.Seconds(2.0f);
  EXPECT_NEAR(dragon->currentOffset.x, -dragon->offset.x, 0.02f);
  // The hero is at x = 0, so the dragon's own x should equal the mirrored offset.
  EXPECT_NEAR(dragon->transform().position().x, -dragon->offset.x, 0.05f);
}

TEST_F(Dragons, TheCompanionTravelsWithTheHeroThroughASceneLoad) {
  world.Floor({-20, -20}, {20, 20});
  Own(DragonId::Venom);
  world.SpawnHero({0, 0});
  // Held as a reference to the object, so the check after the load proves that this same dragon
  // survived, not that a new one took its place.
  Ref<GameObject> companion = Companion()->gameObject();
  std::string error;
  ASSERT_TRUE(rt.LoadScene(test_support::FixturesDir() + "/economy/StoreYard.tmj", &error)) << error;
  world.Seconds(0.5f);
  ASSERT_TRUE(companion);
  // One dragon means that the new scene did not add a second beside the one that travelled.
  EXPECT_EQ(rt.FindObjectsOfType<DragonController>().size(), 1u);
  EXPECT_EQ(companion->GetComponent<DragonController>()->GetDragonId(), DragonId::Venom);
}

TEST_F(Dragons, ANewGameInTheSameRunTakesTheCompanionAwayAtTheNextLevel) {
  world.Floor({-20, -20}, {20, 20});
  Own(DragonId::Tempest);
  world.SpawnHero({0, 0});
  Ref<GameObject> companion = Companion()->gameObject();
  // Sends the new-scene notice without loading anything, so only the companion's reaction to it is
  // tested.
  rt.Broadcast<ISceneStateReporter>([](ISceneStateReporter& r) { r.OnNewSceneLoaded(); });
  // The step gives a removal time to take effect, without which the check that the dragon stayed
  // would prove little.
  rt.StepFixed();
  EXPECT_TRUE(companion) << "the save still owns it";

  // Deleting the save removes the ownership, but the dragon goes only when the next new-scene
  // notice makes it look again.
  SaveSystem::DeleteSaveGame(SlotId::Slot0);
  rt.Broadcast<ISceneStateReporter>([](ISceneStateReporter& r) { r.OnNewSceneLoaded(); });
  rt.StepFixed();
  EXPECT_FALSE(companion);
}

}  // namespace
}  // namespace economy_test
