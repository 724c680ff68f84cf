// Depth helpers: a parallax layer following the hero by a fraction, a scrolling texture, and a
// prop that the hero or an enemy behind it sees through.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/DepthHelpers.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

// Uses the default test world with a floor and a spawned hero, since parallax and see-through
// props both react to him.
struct DepthHelpersTest : ::testing::Test, test_support::GameTestWorld {
  PlayerController* hero = nullptr;

  DepthHelpersTest() {
    // 60 by 60 round the origin, so every place the tests put the hero lies on it.
    Floor({-30, -30}, {30, 30});
    hero = SpawnHero({3, 4});
    Frames(1);
  }

  // Steps one frame, so a layer sees each call as one separate movement.
  void PutHero(float x, float y) {
    hero->transform().SetPosition({x, y, 0});
    Frames(1);
  }

  ParallaxController* Layer(Vec3 at, Vec3 factor, float c, float offsetZ = 0) {
    GameObject* go = rt.CreateObject("Layer");
    go->transform().SetPosition(at);
    // The layer wakes only after its factors are set.
    go->SetActive(false);
    auto* p = go->AddComponent<ParallaxController>();
    p->factor = factor;
    p->speedCoefficient = c;
    p->offsetZ = offsetZ;
    go->SetActive(true);
    // Gives the layer one frame with the hero standing still, so that later moves are measured
    // from here.
    Frames(1);
    return p;
  }
};

TEST_F(DepthHelpersTest, AParallaxLayerMovesByItsShareOfTheHerosMovementAndStartsWhereTheMapPutIt) {
  struct Case {
    Vec3 factor;
    float c;
    Vec2 move, expected;
    const char* what;
  };
  // The expected shift is movement * factor * coefficient on each axis. In the first row x gives 2
  // * 0.5 * 1 = 1, and y gives 3 * 0 * 1 = 0.
  const Case cases[] = {
      {{0.5f, 0, 0}, 1, {2, 3}, {1, 0}, "half the horizontal movement, never vertically"},
      {{1, 1, 0}, 0.5f, {2, -2}, {1, -1}, "the coefficient scales both axes"},
      {{0.2f, 0.4f, 0}, 1, {-5, 5}, {-1, 2}, "each axis has its own factor"},
      {{0, 0, 0}, 1, {6, 6}, {0, 0}, "a zero factor pins the layer"},
  };
  for (const Case& k : cases) {
    // Puts the hero back to the same start before each layer is made, so a row does not inherit
    // the movement of the one before.
    PutHero(3, 4);
    ParallaxController* layer = Layer({10, 20, 5}, k.factor, k.c);
    EXPECT_NEAR(layer->transform().position().x, 10, 1e-4f) << k.what << ": no jump on the first frame";
    EXPECT_NEAR(layer->transform().position().y, 20, 1e-4f) << k.what << ": no jump on the first frame";
    // Half the way in one frame and the rest in the next: the shares of both frames have to add up
    // to the full shift.
    PutHero(3 + k.move.x / 2, 4 + k.move.y / 2);
    PutHero(3 + k.move.x, 4 + k.move.y);
    EXPECT_NEAR(layer->transform().position().x, 10 + k.expected.x, 1e-3f) << k.what;
    EXPECT_NEAR(layer->transform().position().y, 20 + k.expected.y, 1e-3f) << k.what;
    EXPECT_NEAR(layer->transform().position().z, 5, 1e-4f) << k.what;
    rt.Destroy(layer->gameObject());
  }
}

TEST_F(DepthHelpersTest, AParallaxLayerWithADepthOffsetDriftsByItEveryFrame) {
  ParallaxController* layer = Layer({0, 0, 1}, {0.5f, 0.5f, 0}, 1, 0.25f);
  // Read after the layer's first frame, so any drift made during that frame is not counted.
  const float z = layer->transform().position().z;
  Frames(4);
  // Four frames of 0.25 take the layer 1 towards smaller z, though neither the hero nor the z
  // factor contributes.
  EXPECT_NEAR(layer->transform().position().z, z - 1, 1e-4f);
}

TEST_F(DepthHelpersTest, ATextureOffsetScrollsItsOwnMaterialAtItsSpeedOnTheChosenAxis) {
  struct Case {
    bool onY;
    float speed;
  };
  for (const Case k : {Case{false, 0.25f}, Case{true, -0.5f}}) {
    GameObject* a = rt.CreateObject("Water");
    auto* sprite = a->AddComponent<SpriteRenderer>();
    // A second plain sprite, there to show whether scrolling changes a material that others use
    // too.
    GameObject* b = rt.CreateObject("Beside");
    auto* beside = b->AddComponent<SpriteRenderer>();
    auto* scroll = a->AddComponent<TextureOffset>();
    scroll->onY = k.onY;
    scroll->scrollSpeed = k.speed;
    scroll->sortingLayer = "Ground";
    Seconds(2);
    // The offset follows the world's total time, not the scroller's age. The time is therefore
    // read here, since frames ran before the scroller was made and the second case starts later
    // than the first.
    const double t = rt.time.time;
    const Vec2 off = sprite->sharedMaterial()->scrollOffset();
    EXPECT_NEAR(k.onY ? off.y : off.x, t * k.speed, 1e-3f);
    // Exactly zero: the axis that was not chosen is never touched.
    EXPECT_EQ(k.onY ? off.x : off.y, 0);
    EXPECT_EQ(sprite->sortingLayerName, "Ground");
    EXPECT_EQ(beside->sharedMaterial()->scrollOffset(), Vec2{}) << "the shared material is left alone";
    rt.Destroy(a);
    rt.Destroy(b);
  }
}

// A tree with a trigger over the ground behind it, a dynamic enemy stand-in to walk in.
struct SeeThroughTest : DepthHelpersTest {
  PropsPositionHelper* prop = nullptr;
  SpriteRenderer* sprite = nullptr;
  GameObject* enemy = nullptr;

  SeeThroughTest() {
    GameObject* tree = rt.CreateObject("Tree");
    tree->transform().SetPosition({0, 10, 0});
    // Woken only after the trigger and the child sprite exist, so the helper has both from the
    // start.
    tree->SetActive(false);
    auto* trigger = tree->AddComponent<BoxCollider2D>();
    trigger->size = {2, 2};
    trigger->isTrigger = true;
    prop = tree->AddComponent<PropsPositionHelper>();
    // The sprite sits on a child, so the helper has to tint something below its own object.
    GameObject* art = rt.CreateObject("Art", &tree->transform());
    sprite = art->AddComponent<SpriteRenderer>();
    tree->SetActive(true);

    enemy = rt.CreateObject("Enemy");
    enemy->tag = "Enemy";
    enemy->transform().SetPosition({0, -10, 0});
    enemy->SetActive(false);
    // Without gravity the dynamic body stays where the test puts it.
    enemy->AddComponent<Rigidbody2D>()->gravityScale = 0;
    enemy->AddComponent<CircleCollider2D>()->radius = 0.2f;
    enemy->SetActive(true);
    // Clear of the trigger, which covers x from -1 to 1 and y from 9 to 11.
    PutHero(0, -5);
  }
  // Behind means the middle of the trigger at (0, 10); otherwise the body goes far off to (8, -8).
  // Two frames pass so that entering or leaving is noticed before a test looks.
  void Put(GameObject* who, bool behind) {
    who->transform().SetPosition({behind ? 0.f : 8.f, behind ? 10.f : -8.f, 0});
    Frames(2);
  }
};

TEST_F(SeeThroughTest, ThePropIsHalfTransparentWhileTheHeroOrAnEnemyIsBehindItAndOpaqueOnceAllHaveLeft) {
  struct Step {
    bool heroBehind, enemyBehind;
    float alpha;
    const char* what;
  };
  // The rows run in order on one prop, each starting from the state the last one left. That is how
  // the cases where one body leaves and the other stays come about.
  const Step steps[] = {
      {false, false, 1, "no one behind"},
      {true, false, 0.5f, "the hero alone"},
      {false, false, 1, "the hero left"},
      {false, true, 0.5f, "an enemy alone"},
      {true, true, 0.5f, "both"},
      {true, false, 0.5f, "the enemy left, the hero is still there"},
      {false, true, 0.5f, "the hero left, the enemy came back"},
      {false, false, 1, "both left"},
      {true, false, 0.5f, "the hero alone again"},
  };
  for (const Step& s : steps) {
    Put(hero->gameObject(), s.heroBehind);
    Put(enemy, s.enemyBehind);
    // Opaque again only when both flags are clear: in the sixth row the enemy's leaving must not
    // undo the hero's tint.
    EXPECT_FLOAT_EQ(sprite->color.a, s.alpha) << s.what;
    EXPECT_EQ(prop->enterPlayer, s.heroBehind) << s.what;
    EXPECT_EQ(prop->enterEnemy, s.enemyBehind) << s.what;
  }
}

TEST_F(SeeThroughTest, OtherCollidersNeitherTintNorClearIt) {
  Put(hero->gameObject(), true);
  GameObject* rock = rt.CreateObject("Rock");
  // Inside the trigger, next to the hero, but without a tag for the prop to react to.
  rock->transform().SetPosition({0.5f, 10, 0});
  rock->SetActive(false);
  rock->AddComponent<Rigidbody2D>()->gravityScale = 0;
  rock->AddComponent<CircleCollider2D>()->radius = 0.2f;
  rock->SetActive(true);
  Frames(2);
  // Leaving is the risky half: an exit that did not check who left would make the prop opaque with
  // the hero still behind it.
  rock->transform().SetPosition({20, 20, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

TEST_F(SeeThroughTest, DepthByHeightPutsTheSpriteBackByItsParentsHeight) {
  GameObject* stand = rt.CreateObject("Stand");
  stand->transform().SetPosition({1, 5, 3});
  prop->transform().SetParent(&stand->transform());
  prop->SetSprite();
  EXPECT_EQ(prop->multiplier, 1);
  // The parent started at z = 3 and is put back to 0, so only its height decides the depth.
  EXPECT_FLOAT_EQ(stand->transform().position().z, 0);
  // Height 5 times 0.24 times a multiplier of 1 gives 1.2.
  EXPECT_FLOAT_EQ(prop->positionZ, 5 * 0.24f);
  EXPECT_FLOAT_EQ(sprite->transform().position().z, 5 * 0.24f);
}

}  // namespace
