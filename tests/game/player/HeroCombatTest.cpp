// The hero in a fight: hits and the recovery window, knock-back, death, god mode, restart,
// levelling with its saves, the sword's hit window and its targets, pick-ups, the princess.
#include "HeroFixture.h"

#include "engine/core/StateDump.h"
#include "engine/physics/Collision2D.h"
#include "game/combat/DamageContracts.h"
#include "game/player/PrincessController.h"
#include "game/player/SwordController.h"

namespace hero_test {
namespace {

using HeroCombatTest = HeroFixture;

// A target that only records. Hits that carry a damage point and plain hits are kept apart, so a
// test can tell which overload was called, and Die does nothing so that the target lasts for
// further swings.
class Dummy : public Component, public IDamageReporter {
  ENGINE_CLASS(Dummy)
 public:
  std::vector<Vec2> points;
  int plainHits = 0;
  void TakeDamage(int) override { ++plainHits; }
  void TakeDamage(int, Vec2 point) override { points.push_back(point); }
  void Die() override {}
};

// Every target goes on the Enemy layer whatever its tag, so when one is not hit, the tag is the
// reason. The kinematic body without gravity keeps it in place; without a body the collider is
// static.
GameObject* MakeTarget(Runtime& rt, const std::string& tag, Vec2 at, bool withBody = true) {
  GameObject* go = rt.CreateObject(tag + "Target");
  go->tag = tag;
  go->SetLayer(Layers::NameToLayer("Enemy"));
  go->transform().SetPosition(at);
  if (withBody) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetKinematic(true);
  }
  go->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  go->AddComponent<Dummy>();
  return go;
}

// The first hit takes one heart, 4 to 3, and starts the recovery that swallows the second. Control
// comes back well before hits count again: between 1.0 and 1.2 s against between 2.0 and 2.5 s.
TEST_F(HeroCombatTest, AHitIsIgnoredForTheRecoveryWindowAndTwoInOneFrameCountOnce) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  const double t0 = rt.time.time;
  hero->TakeDamage(5);
  hero->TakeDamage(5);
  EXPECT_EQ(hero->health, 3) << "one heart per accepted hit, whatever the damage";
  EXPECT_TRUE(hero->takingDamage);
  EXPECT_TRUE(hero->playerIsRecovering);
  EXPECT_EQ(ActiveHearts(), 3);
  Until(t0 + 1.0);
  EXPECT_FALSE(hero->canMove) << "hurt for about 1.12 s";
  Until(t0 + 1.2);
  EXPECT_TRUE(hero->canMove);
  EXPECT_FALSE(hero->takingDamage);
  Until(t0 + 2.0);
  hero->TakeDamage(1);
  EXPECT_EQ(hero->health, 3) << "2.0 s: still recovering";
  Until(t0 + 2.5);
  hero->TakeDamage(1);
  EXPECT_EQ(hero->health, 2) << "2.5 s: taken";
}

// The sideways push is opposite to the facing. The vertical push is down by default and turns
// upward only while down is held.
TEST_F(HeroCombatTest, KnockBackGoesAgainstTheFacingAndAgainstTheVerticalInput) {
  struct Case {
    float facingInput, verticalInput;
    Vec2 push;
    const char* what;
  };
  const Case cases[] = {
      {1, 0, {-3.3f, -3.3f}, "facing right, no vertical input: back and down"},
      {-1, 0, {3.3f, -3.3f}, "facing left"},
      {1, -1, {-3.3f, 3.3f}, "holding down pushes up"},
      {-1, 1, {3.3f, -3.3f}, "holding up pushes down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* floor = Floor({-20, -20}, {20, 20});
    PlayerController* hero = SpawnHero();
    // One step with horizontal input sets the facing. The input is then released and the vertical
    // one held for a step, so that the hero has seen both before the hit.
    input->SetAxis("Horizontal", c.facingInput);
    rt.StepFixed();
    input->SetAxis("Horizontal", 0);
    input->SetAxis("Vertical", c.verticalInput);
    rt.StepFixed();
    hero->TakeDamage(1);
    // Velocity times mass gives the impulse back, so the numbers hold for any mass. It is read
    // before the next step, which could change the velocity.
    const Vec2 v = hero->_rigidbody2d->velocity() * hero->_rigidbody2d->mass;
    EXPECT_NEAR(v.x, c.push.x, 1e-3f) << "the impulse, as momentum";
    EXPECT_NEAR(v.y, c.push.y, 1e-3f);
    input->SetAxis("Vertical", 0);
    // The old hero must be gone at once, because a hero that starts while another exists removes
    // itself.
    rt.DestroyImmediate(hero->gameObject());
    rt.DestroyImmediate(floor);
  }
}

// God mode still lets the last heart go and the death animation play. What it holds back is the
// death itself: the flag, the page, the game state, the layer change and the effect.
TEST_F(HeroCombatTest, TheLastHeartEndsInGameOverUnlessGodModeKeepsTheHeroAtZero) {
  for (bool god : {false, true}) {
    SCOPED_TRACE(god ? "god mode" : "mortal");
    gm->godMode = god;
    // The mortal pass ends in GameOver with the page shown once, so both are put back before the
    // next pass.
    gm->gameState = GameState::InGame;
    gameOverPage->shown = 0;
    GameObject* floor = Floor({-20, -20}, {20, 20});
    PlayerController* hero = SpawnHero();
    rt.StepFixed();
    hero->health = 1;
    hero->TakeDamage(1);
    EXPECT_EQ(hero->health, 0);
    EXPECT_EQ(hero->animatorController->currentAnimation, AnimationId::Die);
    EXPECT_EQ(hero->died, !god);
    EXPECT_EQ(gameOverPage->shown, god ? 0 : 1);
    EXPECT_EQ(gm->gameState, god ? GameState::InGame : GameState::GameOver);
    EXPECT_EQ(hero->gameObject()->layer(), god ? Layers::NameToLayer("Player") : 0);
    EXPECT_EQ(rt.Find("HeroDie") != nullptr, !god) << "the death effect appears where the hero died";
    // An effect left from the mortal pass would be found in the god mode pass, where none may
    // exist.
    if (GameObject* effect = rt.Find("HeroDie")) rt.DestroyImmediate(effect);
    rt.DestroyImmediate(hero->gameObject());
    rt.DestroyImmediate(floor);
  }
}

// Instant death takes a different way from losing hearts: an attack in progress blocks it, and so
// does god mode. It is tried in each state before it is allowed to work.
TEST_F(HeroCombatTest, InstantDeathSparesAnAttackingHeroAndRestartBringsTheSpriteAndFourHeartsBack) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  Press("Fire1");
  ASSERT_TRUE(hero->isAttacking);
  hero->ForceDie();
  EXPECT_FALSE(hero->died);
  // The attack lasts 0.3 s, so after 0.4 s it can no longer be what protects the hero.
  Seconds(0.4f);
  ASSERT_FALSE(hero->isAttacking);

  gm->godMode = true;
  hero->ForceDie();
  EXPECT_FALSE(hero->died) << "god mode stops an instant death too";
  EXPECT_EQ(gameOverPage->shown, 0);
  gm->godMode = false;
  hero->ForceDie();
  EXPECT_TRUE(hero->died);
  EXPECT_FALSE(hero->spriteHolder->gameObject()->activeSelf());
  EXPECT_EQ(gameOverPage->shown, 1);

  // Health and HUD are emptied by hand so that the four hearts below can only come from the
  // restart.
  hero->health = 0;
  hud->UpdateHearts(0);
  hero->RestartGameObject();
  EXPECT_FALSE(hero->died);
  EXPECT_EQ(hero->health, 4);
  EXPECT_TRUE(hero->spriteHolder->gameObject()->activeSelf());
  EXPECT_EQ(ActiveHearts(), 4);
  EXPECT_EQ(hero->gameObject()->layer(), Layers::NameToLayer("Player"));
  EXPECT_TRUE(hero->canUseDash);
}

// A level-up needs the new total to exceed 10 times the level plus 10. At level 1 that is 20: 16 +
// 5 = 21 rises, 15 + 5 = 20 does not. The surplus is dropped and one gain gives one level at most,
// as 0 + 100 ends at level 2 with 0 points.
TEST_F(HeroCombatTest, LevellingNeedsMoreThanTenTimesTheLevelPlusTenAndSavesAtOnce) {
  struct Case {
    int level, xp, gain, levelAfter, xpAfter;
  };
  const Case cases[] = {{1, 16, 5, 2, 0}, {1, 15, 5, 1, 20}, {1, 0, 100, 2, 0}, {2, 25, 6, 3, 0}, {2, 25, 5, 2, 30}};
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " xp " << c.xp << " +" << c.gain);
    // Saves and fields start out equal, so a stored value that differs from the field afterwards
    // shows that the gain was not written.
    SaveSystem::SaveHeroLevel(c.level);
    SaveSystem::SaveHeroXpPoints(c.xp);
    hero->heroLevel = c.level;
    hero->xpPoints = c.xp;
    hero->GiveXpPoints(c.gain);
    EXPECT_EQ(hero->heroLevel, c.levelAfter);
    EXPECT_EQ(hero->xpPoints, c.xpAfter);
    EXPECT_EQ(SaveSystem::LoadHeroLevel(), c.levelAfter);
    EXPECT_EQ(SaveSystem::LoadHeroXpPoints(), c.levelAfter > c.level ? 0 : c.xp) << "without a level-up nothing is saved";
    EXPECT_EQ(hero->levelUpEffect->activeSelf(), c.levelAfter > c.level);
    // Switched off by hand, or a case without a level-up would see the effect of the one before.
    hero->levelUpEffect->SetActive(false);
  }
}

// The records have to exist before the hero is spawned, since they are read during start-up and
// checked without a single step.
TEST_F(HeroCombatTest, StartUpReadsTheSavedHeroAndASecondHeroRemovesItself) {
  SaveSystem::SaveHeroHealth(2);
  SaveSystem::SaveHeroLevel(5);
  SaveSystem::SaveHeroXpPoints(17);
  SaveSystem::SaveCoins(33);
  PlayerController* hero = SpawnHero();
  EXPECT_EQ(hero->health, 2);
  EXPECT_EQ(hero->heroLevel, 5);
  EXPECT_EQ(hero->xpPoints, 17);
  EXPECT_EQ(hero->gold(), 33);
  EXPECT_EQ(ActiveHearts(), 2);
  EXPECT_EQ(PlayerController::instance(), hero);
  PlayerController* second = SpawnHero({5, 0});
  // The second hero is gone after one step and the first remains the instance, so second must not
  // be used from here on.
  rt.StepFixed();
  EXPECT_EQ(PlayerController::instance(), hero);
  EXPECT_EQ(rt.FindObjectsOfType<PlayerController>().size(), 1u);
  (void)second;
}

// Three targets stand within reach and differ in tag. The times are counted from the button press:
// shut at 0.05 s, attack over by 0.35 s.
TEST_F(HeroCombatTest, TheSwordHitsEachEnemyAndBreakableOnceInItsWindowWithTheDamagePoint) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  GameObject* enemy = MakeTarget(rt, "Enemy", {0.6f, 0.4f});
  GameObject* prop = MakeTarget(rt, "Breakable", {0.6f, 0.6f});
  GameObject* other = MakeTarget(rt, "Untagged", {0.5f, 0.3f});
  Seconds(0.2f);
  EXPECT_TRUE(enemy->GetComponent<Dummy>()->points.empty()) << "the hit box is shut between swings";

  const double start = rt.time.time;
  Press("Fire1");
  Until(start + 0.05);
  EXPECT_TRUE(enemy->GetComponent<Dummy>()->points.empty()) << "opens 0.1 s after the attack";
  Until(start + 0.25);
  EXPECT_TRUE(hero->isAttacking);
  Until(start + 0.35);
  EXPECT_FALSE(hero->isAttacking) << "the attack ends at 0.3 s";
  // Waiting far past the end of the swing gives a repeated hit time to show. The targets never
  // leave the box, so the count of one is not due to lost contact.
  Until(start + 0.8);
  ASSERT_EQ(enemy->GetComponent<Dummy>()->points.size(), 1u) << "once per swing while it stays inside";
  EXPECT_EQ(prop->GetComponent<Dummy>()->points.size(), 1u);
  EXPECT_TRUE(other->GetComponent<Dummy>()->points.empty());
  const Vec2 damagePoint = hero->swordController->damagePoint->transform().position().xy();
  // The hero has not moved since the swing, so the damage point is still where it was when the hit
  // was reported.
  EXPECT_EQ(enemy->GetComponent<Dummy>()->points[0], damagePoint);

  Press("Fire1");
  Seconds(0.6f);
  EXPECT_EQ(enemy->GetComponent<Dummy>()->points.size(), 2u) << "a new swing hits again";
}

// A solid sword meeting a static enemy collider (no rigid body) hits the collider's object.
TEST_F(HeroCombatTest, TheSwordsCollisionPathHitsAStaticColliderItsOwnObject) {
  // The target's near edge is at 0.75 and the sword's front edge starts at 0.2. At 4 units per
  // second the gap of 0.55 takes about 0.14 s, well inside the half second.
  GameObject* enemy = MakeTarget(rt, "Enemy", {1, 0}, false);
  GameObject* swordObject = rt.CreateObject("Sword");
  swordObject->SetLayer(Layers::NameToLayer("Weapon"));
  auto* rb = swordObject->AddComponent<Rigidbody2D>();
  rb->gravityScale = 0;
  swordObject->AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};
  auto* sword = swordObject->AddComponent<CombatSystem2D::SwordController>();
  // No hero drives this sword, so the test sets its target and starts the attack itself, before
  // the sword moves.
  sword->targetTag = TagId::Enemy;
  sword->Attack(0, 2);
  rb->SetVelocity({4, 0});
  Seconds(0.5f);
  EXPECT_EQ(enemy->GetComponent<Dummy>()->points.size(), 1u);
}

// Two pick-up style contacts in one world. The princess is touched twice, first while loading and
// then in play, to show that the game state decides and not the contact alone.
TEST_F(HeroCombatTest, PickingUpASwordShowsTheFireSwordAndThePrincessWinsOnlyInPlay) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  GameObject* pick = rt.Instantiate("Characters/SwordPick", {0.3f, 0.1f, 0});
  ASSERT_NE(pick, nullptr);
  Seconds(0.1f);
  EXPECT_EQ(hero->swordNumber(), 1);
  EXPECT_TRUE(hero->fireSword->activeSelf());
  EXPECT_EQ(rt.Find("SwordPick"), nullptr);

  gm->gameState = GameState::Loading;
  GameObject* princess = rt.Instantiate("Characters/Princess", {-2, 0, 0});
  ASSERT_NE(princess, nullptr);
  EXPECT_EQ(PrincessController::instance(), princess->GetComponent<PrincessController>());
  hero->transform().SetPosition({-2, 0, 0});
  Seconds(0.1f);
  EXPECT_EQ(winPage->shown, 0) << "not in play";
  // The hero steps away before the state changes, so that the second touch is a new contact made
  // in play and not the old one still going on.
  hero->transform().SetPosition({0, 0, 0});
  Seconds(0.1f);
  gm->gameState = GameState::InGame;
  hero->transform().SetPosition({-2, 0, 0});
  Seconds(0.1f);
  EXPECT_EQ(winPage->shown, 1);
  EXPECT_EQ(gm->gameState, GameState::WinGame);
}

TEST_F(HeroCombatTest, TheStateDumpCarriesTheHero) {
  Floor({-20, -20}, {20, 20});
  // Different x and y values would reveal swapped coordinates.
  PlayerController* hero = SpawnHero({1, 2});
  hero->SetGold(3);
  rt.StepFixed();
  const auto dump = StateDump::Capture(rt);
  ASSERT_TRUE(dump.contains("hero"));
  const auto& h = dump["hero"];
  EXPECT_NEAR(h["position"][0].get<float>(), 1, 1e-4f);
  EXPECT_NEAR(h["position"][1].get<float>(), 2, 1e-4f);
  EXPECT_EQ(h["health"], 4);
  EXPECT_EQ(h["gold"], 3);
  EXPECT_EQ(h["level"], 1);
  // For these keys only their presence is checked, not their values.
  for (const char* key : {"velocity", "facing", "xp", "isFalling", "playerIsRolling", "isAttacking", "died"})
    EXPECT_TRUE(h.contains(key)) << key;
}

}  // namespace
}  // namespace hero_test
