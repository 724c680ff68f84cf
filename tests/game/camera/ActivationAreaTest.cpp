// An activation area wakes its sleeping target once, the first time the hero steps in, and the
// target's own creation runs only then.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/MapShape.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/camera/ActivationArea.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

constexpr int kArenaHeroLayer = 8;
constexpr int kArenaStrangerLayer = 9;

struct SleeperAwakes : Component {
  ENGINE_CLASS(SleeperAwakes)
  int awakes = 0;
  void Awake() override { ++awakes; }
};

struct ActivationAreaTest : ::testing::Test, test_support::GameTestWorld {
  GameObject* hero = nullptr;
  GameObject* sleeper = nullptr;
  SleeperAwakes* counter = nullptr;

  ActivationAreaTest() : GameTestWorld({.contentRoot = "", .physics = false, .input = false}) {
    physics = std::make_unique<PhysicsSystem>(rt);
    hero = MakeBody("Hero", kArenaHeroLayer, {-20, 0});
    sleeper = rt.CreateObject("Boss");
    sleeper->SetActive(false);
    counter = sleeper->AddComponent<SleeperAwakes>();
  }

  GameObject* MakeBody(const char* name, int layer, Vec2 at) {
    GameObject* go = rt.CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    go->AddComponent<CircleCollider2D>()->radius = 0.3f;
    return go;
  }

  // A 6 x 4 rectangle round (10, 0), sized as a map rectangle object sizes it.
  ActivationArea* MakeArea(GameObject* target) {
    GameObject* go = rt.CreateObject("Arena");
    go->transform().SetPosition({10, 0, 0});
    auto* area = go->AddComponent<ActivationArea>();
    MapShape shape;
    shape.size = {6, 4};
    area->OnMapShape(shape);
    area->target = target;
    area->targetMask.value = 1u << kArenaHeroLayer;
    return area;
  }

  void Move(GameObject* go, Vec2 at) {
    go->transform().SetPosition({at.x, at.y, 0});
    for (int i = 0; i < 2; ++i) rt.StepFixed();
  }
};

TEST_F(ActivationAreaTest, WakesItsTargetOnceWhenTheHeroFirstStepsIn) {
  ActivationArea* area = MakeArea(sleeper);
  Move(hero, {0, 0});
  GameObject* stranger = MakeBody("Goblin", kArenaStrangerLayer, {10, 0});
  Move(stranger, {10, 0});
  EXPECT_FALSE(sleeper->activeSelf()) << "only the hero's layer counts";
  EXPECT_EQ(counter->awakes, 0) << "the sleeping target is not created yet";

  Move(hero, {12.9f, 1.9f});  // just inside a corner
  EXPECT_TRUE(sleeper->activeSelf());
  EXPECT_EQ(counter->awakes, 1);
  EXPECT_TRUE(area->activated);

  // Put to sleep again by the level (a boss gone), it stays so: the area has done its work.
  sleeper->SetActive(false);
  Move(hero, {0, 0});
  Move(hero, {10, 0});
  EXPECT_FALSE(sleeper->activeSelf());
  EXPECT_EQ(counter->awakes, 1);
}

TEST_F(ActivationAreaTest, AnAreaWithoutATargetSaysSoAndDoesNothing) {
  ActivationArea* area = MakeArea(nullptr);
  Move(hero, {10, 0});
  EXPECT_FALSE(area->activated);
  EXPECT_TRUE(log.Contains("ActivationArea 'Arena': field 'target'")) << "the error names the area and its field";
}

}  // namespace
