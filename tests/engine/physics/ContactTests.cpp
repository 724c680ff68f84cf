/*
 * Steps the physics world and checks which trigger and collision callbacks reach which objects,
 * how often and in what order. A test places objects with Box() and Ball(), adds a component that
 * counts or records callbacks, changes something, calls Step() and compares. Changes to colliders,
 * layers or the layer matrix show up in the records after the next Step(), and the counters are
 * running totals, so an expected value includes all earlier steps. The last tests turn to the
 * bodies themselves: forces, mass, drag, gravity and adding or removing a body while running.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, TriggerEnterAndExitReachBothObjectsAfterTheStep) {
  GameObject* zone = Box("Zone", {3, 0}, {1, 1}, "Trigger", true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* hero = Ball("Hero", {0, 0}, 0.25f, RigidbodyType2D::Dynamic, "Player");
  auto* heroRec = hero->AddComponent<Recorder>();
  hero->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
  // Stops right after the step that delivers the first enter, or gives up after 60 so that a
  // missing callback fails the test and does not hang it.
  int steps = 0;
  while (zoneRec->triggerEnter == 0 && steps < 60) Step(), ++steps;
  EXPECT_EQ(zoneRec->triggerEnter, 1);
  EXPECT_EQ(heroRec->triggerEnter, 1);
  EXPECT_EQ(zoneRec->lastOther, hero);
  EXPECT_EQ(heroRec->lastOther, zone);
  // Sixty more steps at 6 units a second carry the hero about 6 units on, well past the zone, so
  // both sides get one exit and no second enter.
  Step(60);
  EXPECT_EQ(zoneRec->triggerEnter, 1);
  EXPECT_EQ(zoneRec->triggerExit, 1);
  EXPECT_EQ(heroRec->triggerExit, 1);
}

TEST_F(ContactTest, StayGoesOnlyToComponentsThatWantIt) {
  Box("Zone", {0, 0}, {2, 2}, "Trigger", true);
  GameObject* ball = Ball("Ball", {0, 0}, 0.25f, RigidbodyType2D::Dynamic);
  auto* stay = ball->AddComponent<StayRecorder>();
  // The ball starts inside the zone, so step 1 enters and steps 2 to 5 stay.
  Step(5);
  // No stay on the step that entered.
  EXPECT_EQ(stay->stays, 4);
}

TEST_F(ContactTest, CollisionRecordDescribesTheOtherSide) {
  GameObject* floor = Box("Floor", {0, -1}, {10, 1}, "Wall");
  auto* floorRec = floor->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", {0, 1}, 0.5f, RigidbodyType2D::Dynamic);
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, -5});
  auto* ballRec = ball->AddComponent<Recorder>();
  int steps = 0;
  while (ballRec->collisionEnter == 0 && steps < 60) Step(), ++steps;
  // Asserted, because lastCollision below means nothing unless an enter was recorded on both
  // sides.
  ASSERT_EQ(ballRec->collisionEnter, 1);
  ASSERT_EQ(floorRec->collisionEnter, 1);
  const Collision2D& c = ballRec->lastCollision;
  EXPECT_EQ(c.gameObject(), floor);
  // rigidbody belongs to the other side, and the floor has none; otherRigidbody is the receiver's
  // own body. The floor's record further down shows the same pair with the roles swapped.
  EXPECT_EQ(c.rigidbody.Get(), nullptr);
  EXPECT_EQ(c.otherRigidbody.Get(), ball->GetComponent<Rigidbody2D>());
  EXPECT_EQ(c.transform(), &floor->transform());
  EXPECT_NEAR(c.normal.y, 1, 1e-3);  // away from the floor, towards the ball
  // Relative velocity is the other side's minus the receiver's: 0 - (-5) = 5 for the ball, and -5
  // - 0 = -5 for the floor. The bounds of 4 leave room for what the solver changes.
  EXPECT_GT(c.relativeVelocity.y, 4);
  EXPECT_GE(c.contactCount, 1);
  const Collision2D& f = floorRec->lastCollision;
  EXPECT_EQ(f.gameObject(), ball);
  EXPECT_EQ(f.rigidbody.Get(), ball->GetComponent<Rigidbody2D>());
  EXPECT_NEAR(f.normal.y, -1, 1e-3);
  EXPECT_LT(f.relativeVelocity.y, -4);
}

TEST_F(ContactTest, ReenabledColliderEntersAgainWhileStillOverlapping) {
  GameObject* target = Ball("Target", {0, 0}, 0.5f, RigidbodyType2D::Dynamic, "Enemy");
  GameObject* shot = Box("Shot", {0.2f, 0}, {0.5f, 0.5f}, "Projectile", true);
  auto* rec = shot->AddComponent<Recorder>();
  // Like a projectile resetting its contact inside the handler.
  rec->onEnter = [](Recorder& r, Collider2D*) {
    auto* c = r.gameObject()->GetComponent<BoxCollider2D>();
    c->SetEnabled(false);
    c->SetEnabled(true);
  };
  // Each step enters, and the handler then switches the collider off and on, which drops the pair.
  // The next step finds the overlap as new, so the count grows by one each time.
  Step();
  EXPECT_EQ(rec->triggerEnter, 1);
  Step();
  EXPECT_EQ(rec->triggerEnter, 2);
  Step();
  EXPECT_EQ(rec->triggerEnter, 3);
  // The shot is a trigger, so repeated contact must never push the target.
  EXPECT_EQ(target->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
}

// What one side hears, in order.
class Journal : public Component {
 public:
  std::vector<std::string> heard;
  void OnTriggerEnter2D(Collider2D* other) override { heard.push_back("enter " + other->gameObject()->name); }
  void OnTriggerExit2D(Collider2D* other) override { heard.push_back("exit " + other->gameObject()->name); }
};

// Switching a collider off ends its own pairs, in the order they began, however the pair list
// shifted since, and leaves every other pair alone; back on, it meets them all again.
TEST_F(ContactTest, SwitchedOffColliderEndsItsOwnPairsInOrder) {
  GameObject* zone = Box("Zone", {0, 0}, {3, 3}, "Trigger", true);
  auto* heard = zone->AddComponent<Journal>();
  // A second zone with its own ball, far from the first, to show that switching one collider
  // leaves unrelated pairs untouched.
  GameObject* far = Box("FarZone", {20, 0}, {3, 3}, "Trigger", true);
  auto* farHeard = far->AddComponent<Journal>();
  Ball("Far", {20, 0}, 0.25f, RigidbodyType2D::Dynamic);
  GameObject* first = Ball("A", {-1, 0}, 0.25f, RigidbodyType2D::Dynamic);
  // One step after each new ball fixes the order in which the pairs begin; balls added together
  // could be reported in either order.
  Step();
  Ball("B", {0, 0}, 0.25f, RigidbodyType2D::Dynamic);
  Step();
  GameObject* c = Ball("C", {1, 0}, 0.25f, RigidbodyType2D::Dynamic);
  Step();
  first->transform().SetPosition({-10, 0});  // A's pair ends: the later pairs move up the list
  Step();
  Ball("D", {0, 1}, 0.25f, RigidbodyType2D::Dynamic);
  Step();
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"enter A", "enter B", "enter C", "exit A", "enter D"}));
  // Cleared between phases so that each check sees only the events of its own steps.
  heard->heard.clear();

  auto* collider = zone->GetComponent<BoxCollider2D>();
  // A began first but has already ended, so only B, C and D are left to exit, in the order they
  // entered.
  collider->SetEnabled(false);
  Step();
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"exit B", "exit C", "exit D"}));
  heard->heard.clear();
  collider->SetEnabled(true);
  Step();
  // Kept unsorted, because this order decides which exits are expected first later on; the sorted
  // copy only checks that all three came back.
  std::vector<std::string> again = heard->heard;  // in whatever order Box2D finds them
  std::vector<std::string> sorted = again;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"enter B", "enter C", "enter D"}));
  heard->heard.clear();

  // A partner destroyed outright leaves nothing behind for the next switch.
  rt.DestroyImmediate(c);
  Step();
  // Drops whatever the destruction of C reported, so that the next check covers the switch alone.
  heard->heard.clear();
  // Off and on with no step between: a single step must deliver the exits of the old pairs and
  // then the enters of the new ones.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  Step();
  std::vector<std::string> exits;
  // Builds the expected exits from the order recorded above, without C: "enter B" loses its first
  // 6 characters and becomes "exit B".
  for (const std::string& e : again)
    if (e != "enter C") exits.push_back("exit " + e.substr(6));
  // Two exits and two enters, for B and D; asserted because the lines below index up to 3.
  ASSERT_EQ(heard->heard.size(), 4u);
  EXPECT_EQ(heard->heard[0], exits[0]) << "in the order the pairs began again";
  EXPECT_EQ(heard->heard[1], exits[1]);
  // Only the enters are sorted, as their order is up to Box2D; the exits before them must already
  // be in order.
  std::sort(heard->heard.begin() + 2, heard->heard.end());
  EXPECT_EQ(heard->heard[2], "enter B");
  EXPECT_EQ(heard->heard[3], "enter D");
  EXPECT_EQ(farHeard->heard, (std::vector<std::string>{"enter Far"})) << "a pair elsewhere is left alone";
}

// Box2D makes no contact between two bodies when neither is dynamic, so these pairs depend on the
// engine's own search for overlaps.
TEST_F(ContactTest, KinematicAndStaticTriggerPairsFire) {
  struct Case {
    const char* what;
    RigidbodyType2D moverType;
    bool moverTrigger, otherStatic, otherTrigger;
  };
  const Case cases[] = {
      {"kinematic trigger over static solid", RigidbodyType2D::Kinematic, true, true, false},
      {"kinematic solid into static trigger", RigidbodyType2D::Kinematic, false, true, true},
      {"kinematic trigger over kinematic", RigidbodyType2D::Kinematic, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The static side is a box without a body; the other is a ball with a kinematic body that
    // stays still.
    GameObject* other = c.otherStatic ? Box("Other", {3, 0}, {1, 1}, "Wall", c.otherTrigger)
                                      : Ball("Other", {3, 0}, 0.5f, RigidbodyType2D::Kinematic, "Wall", c.otherTrigger);
    auto* otherRec = other->AddComponent<Recorder>();
    GameObject* mover = Ball("Coin", {0, 0}, 0.25f, c.moverType, "Pickup", c.moverTrigger);
    auto* moverRec = mover->AddComponent<Recorder>();
    mover->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
    Step(30);  // reaches x = 3
    EXPECT_EQ(moverRec->triggerEnter, 1);
    EXPECT_EQ(otherRec->triggerEnter, 1);
    EXPECT_EQ(moverRec->triggerExit, 0);
    // Another 30 steps take the mover to x = 6, clear of the other object, so the pair ends once
    // on both sides.
    Step(30);
    EXPECT_EQ(moverRec->triggerExit, 1);
    EXPECT_EQ(otherRec->triggerExit, 1);
    // Both go before the next case, which places its objects at the same spots and would otherwise
    // meet these.
    rt.DestroyImmediate(mover);
    rt.DestroyImmediate(other);
  }
}

// A coin never moves, so its own search is not repeated each step; whatever else makes or
// breaks its pairs must still be seen, one change per step.
TEST_F(ContactTest, RestingKinematicTriggerSeesEveryChangeAroundIt) {
  GameObject* coin = Ball("Coin", {0, 0}, 0.25f, RigidbodyType2D::Kinematic, "Pickup", true);
  auto* rec = coin->AddComponent<Recorder>();
  GameObject* wall = Box("Wall", {3, 0}, {1, 1});
  // The bat is a trigger too, so it still pairs with the coin in the later rows, after the coin
  // has been made solid.
  GameObject* bat = Ball("Bat", {0, 1}, 0.3f, RigidbodyType2D::Kinematic, "Wall", true);
  // The speed that covers one unit in one step; with a step of 1/60 s that is 60 units a second.
  const float onePerStep = 1 / rt.time.fixedDeltaTime;
  Step();
  struct Change {
    const char* what;
    std::function<void()> apply;
    // Running totals after the step, not the change in that step: "moved off" expects 1 and 1, one
    // enter from the row before and one new exit.
    int enters, exits;
  };
  // The rows build on each other and cannot be reordered or dropped alone. Rows that repeat the
  // totals before them, such as the wall getting a static body at 6 and 5, check that an existing
  // pair is neither ended nor reported twice. The last row changes nothing: the bat's velocity
  // carries it from the coin at y = 0 to y = -1.
  const Change changes[] = {
      {"static collider moved onto it", [&] { wall->transform().SetPosition({0.3f, 0}); }, 1, 0},
      {"moved off", [&] { wall->transform().SetPosition({3, 0}); }, 1, 1},
      {"moved back", [&] { wall->transform().SetPosition({0.3f, 0}); }, 2, 1},
      {"switched off", [&] { wall->GetComponent<BoxCollider2D>()->SetEnabled(false); }, 2, 2},
      {"switched on", [&] { wall->GetComponent<BoxCollider2D>()->SetEnabled(true); }, 3, 2},
      {"put on a layer pickups ignore", [&] { wall->SetLayer(L("Enemy")); }, 3, 3},
      {"back on its layer", [&] { wall->SetLayer(L("Wall")); }, 4, 3},
      {"matrix parts walls and pickups", [&] { physics.SetCollide(L("Wall"), L("Pickup"), false); }, 4, 4},
      {"matrix joins them again", [&] { physics.SetCollide(L("Wall"), L("Pickup"), true); }, 5, 4},
      {"coin made solid: two solids make no trigger", [&] { coin->GetComponent<CircleCollider2D>()->isTrigger = false; }, 5, 5},
      {"wall made a trigger", [&] { wall->GetComponent<BoxCollider2D>()->isTrigger = true; }, 6, 5},
      {"wall made static body of its own", [&] { wall->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static; }, 6, 5},
      {"static body moved off", [&] { wall->GetComponent<Rigidbody2D>()->MovePosition({3, 0}); }, 6, 6},
      {"kinematic neighbour put on it", [&] { bat->GetComponent<Rigidbody2D>()->MovePosition({0, 0}); }, 7, 6},
      {"something far off made (the coin searches again)", [&] { Box("Far", {50, 50}, {1, 1}); }, 7, 6},
      {"kinematic neighbour taken off", [&] { bat->GetComponent<Rigidbody2D>()->MovePosition({0, 1}); }, 7, 7},
      {"kinematic neighbour flies in", [&] { bat->GetComponent<Rigidbody2D>()->SetVelocity({0, -onePerStep}); }, 8, 7},
      {"and out", [&] {}, 8, 8},
  };
  for (const Change& c : changes) {
    c.apply();
    Step();
    EXPECT_EQ(rec->triggerEnter, c.enters) << c.what;
    EXPECT_EQ(rec->triggerExit, c.exits) << c.what;
  }
}

TEST_F(ContactTest, LayerChangeRefiltersContacts) {
  // The hero dashes on layer 0 through what stops it on its own layer.
  physics.SetCollide(L("Default"), L("Enemy"), false);
  // The centres are 0.9 apart and the radii add up to 1, so hero and enemy overlap from the first
  // step.
  GameObject* enemy = Ball("Enemy", {2, 0}, 0.5f, RigidbodyType2D::Kinematic, "Enemy");
  auto* enemyRec = enemy->AddComponent<Recorder>();
  GameObject* hero = Ball("Hero", {1.1f, 0}, 0.5f, RigidbodyType2D::Dynamic, "Player");
  Step();
  EXPECT_EQ(enemyRec->collisionEnter, 1);
  // Layer 0 no longer collides with Enemy, so the contact must end although nobody was moved
  // apart.
  hero->SetLayer(0);
  Step();
  EXPECT_EQ(enemyRec->collisionExit, 1);
  hero->SetLayer(L("Player"));
  // Heads for the enemy, so that they meet again even if the first contact pushed the hero back.
  hero->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
  Step();
  EXPECT_EQ(enemyRec->collisionEnter, 2);
}

TEST_F(ContactTest, MatrixFromTheSettingsFileKeepsLayersApart) {
  EXPECT_FALSE(physics.settings().Collide(L("Projectile"), L("Projectile")));
  EXPECT_TRUE(physics.settings().Collide(L("Player"), L("Wall")));
  GameObject* a = Ball("A", {0, 0}, 0.5f, RigidbodyType2D::Dynamic, "Projectile");
  auto* rec = a->AddComponent<Recorder>();
  Ball("B", {0.5f, 0}, 0.5f, RigidbodyType2D::Dynamic, "Projectile");
  Step(3);
  EXPECT_EQ(rec->collisionEnter, 0);
  // Compared exactly: the balls overlap by half a unit, and any response from the solver would
  // have moved this one.
  EXPECT_EQ(a->transform().position().x, 0);
}

// Destroys what it touches and spawns a replacement right where it was.
class Breaker : public Component {
 public:
  int hits = 0;
  void OnTriggerEnter2D(Collider2D* other) override {
    ++hits;
    Runtime& rt = gameObject()->runtime();
    // The lines below still read the position and layer of the other object, so this relies on
    // Destroy() leaving it in place until later. DestroyImmediate() would not fit here.
    rt.Destroy(other->gameObject());
    GameObject* spawn = rt.CreateObject("Spawned");
    spawn->transform().SetPosition(other->transform().position());
    spawn->SetLayer(other->gameObject()->layer());
    spawn->AddComponent<CircleCollider2D>()->radius = 0.2f;
  }
};

TEST_F(ContactTest, HandlersMayDestroyAndCreateDuringDispatch) {
  GameObject* blade = Ball("Blade", {0, 0}, 1, RigidbodyType2D::Kinematic, "Weapon", true);
  auto* breaker = blade->AddComponent<Breaker>();
  auto* rec = blade->AddComponent<Recorder>();
  // The pots sit at x = -0.3, 0 and 0.3, all inside the blade's radius of 1, so one step delivers
  // three enters, each of which destroys and creates objects.
  for (int i = 0; i < 3; ++i) Box("Pot", {static_cast<float>(i) * 0.3f - 0.3f, 0}, {0.2f, 0.2f}, "Prop");
  Step();
  EXPECT_EQ(breaker->hits, 3);
  EXPECT_EQ(rec->triggerEnter, 3);
  Step();
  // The spawned colliders are new contacts; the destroyed ones report nothing further.
  EXPECT_EQ(breaker->hits, 6);
  EXPECT_EQ(rec->triggerExit, 0);
  // The blade and the three newest spawns. A higher count would mean that pots or first-round
  // spawns outlived their destruction.
  EXPECT_EQ(rt.FindGameObjectsWithTag("Untagged").size(), 4u);
}

TEST_F(ContactTest, DestroyingTheOtherSideMidDispatchIsSafe) {
  GameObject* zone = Box("Zone", {0, 0}, {2, 2}, "Trigger", true);
  auto* rec = zone->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", {0, 0}, 0.25f, RigidbodyType2D::Dynamic);
  // Goes away with the ball during the first step, so it must not be read after that.
  auto* ballRec = ball->AddComponent<Recorder>();
  // Destroys the partner at once, while the pair that reported it is still being delivered; later
  // steps must not report an exit for it.
  rec->onEnter = [this](Recorder&, Collider2D* other) { rt.DestroyImmediate(other->gameObject()); };
  Step();
  EXPECT_EQ(rec->triggerEnter, 1);
  (void)ballRec;
  Step(2);
  EXPECT_EQ(rec->triggerExit, 0);
}

TEST_F(ContactTest, ChildColliderNotifiesItsObjectAndTheBodyObject) {
  GameObject* hero = Ball("Hero", {0, 0}, 0.25f, RigidbodyType2D::Dynamic, "Player");
  auto* heroRec = hero->AddComponent<Recorder>();
  // The feet have no body of their own and belong to the hero's. They sit at x = 3 on the spikes,
  // while the hero's own ball at x = 0 reaches nothing, so the hero's enter can only come through
  // the child.
  GameObject* feet = rt.CreateObject("Feet", &hero->transform());
  feet->SetLayer(L("Player"));
  feet->transform().SetLocalPosition({3, 0, 0});
  auto* feetBox = feet->AddComponent<BoxCollider2D>();
  feetBox->size = {0.2f, 0.2f};
  feetBox->isTrigger = true;
  feetBox->Refresh();
  auto* feetRec = feet->AddComponent<Recorder>();
  Box("Spikes", {3, 0}, {1, 1}, "Spikes", true)->tag = "Spikes";
  Step();
  EXPECT_EQ(feetRec->triggerEnter, 1);
  EXPECT_EQ(heroRec->triggerEnter, 1);
  EXPECT_EQ(feetRec->lastOther->tag, "Spikes");
}

TEST_F(ContactTest, BodiesAddedAndRemovedAtRunTime) {
  GameObject* coin = Box("Coin", {0, 5}, {0.2f, 0.2f}, "Pickup");
  auto* rb = coin->AddComponent<Rigidbody2D>();
  rb->AddForce({0, 2}, ForceMode2D::Impulse);  // mass 1: 2 m/s up
  EXPECT_EQ(coin->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
  // An impulse shows in the velocity at once, without a step.
  EXPECT_NEAR(rb->velocity().y, 2, 1e-4);
  Step(30);
  EXPECT_LT(rb->velocity().y, 0);  // gravity took over
  rb->SetKinematic(true);
  // The upward or downward speed left from before would keep a kinematic body moving, so it is set
  // to zero; after that the height must stay exactly the same.
  rb->SetVelocity({});
  float y = coin->transform().position().y;
  Step(10);
  EXPECT_EQ(coin->transform().position().y, y);
  // Removes only the body, taking effect by the next step. The collider stays at the same height
  // without a body, and the overlap query must still find it.
  rt.Destroy(rb);
  Step();
  EXPECT_EQ(coin->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({0, y}, M({"Pickup"})), nullptr);
}

TEST_F(ContactTest, HeroStyleBodyIgnoresGravityAndHonoursMassAndDrag) {
  GameObject* hero = Ball("Hero", {0, 0}, 0.3f, RigidbodyType2D::Dynamic, "Player");
  auto* rb = hero->GetComponent<Rigidbody2D>();
  rb->mass = 2;
  rb->linearDrag = 5;
  rb->freezeRotation = true;
  Step();
  rb->AddForce({10, 0}, ForceMode2D::Impulse);
  // 10 / 2 = 5.
  EXPECT_NEAR(rb->velocity().x, 5, 1e-4);  // impulse / mass
  // Half a second at drag 5 slows 5 to roughly 5 * e^-2.5, about 0.4, while the hero covers about
  // 0.9 units; the bounds of 1 and 0.5 leave a margin on both.
  Step(30);
  // Exactly 0, as gravity has no effect on this body until its scale is set to 1 below.
  EXPECT_EQ(hero->transform().position().y, 0);
  EXPECT_LT(rb->velocity().x, 1);
  EXPECT_GT(hero->transform().position().x, 0.5f);
  rb->SetGravityScale(1);
  Step(10);
  EXPECT_LT(hero->transform().position().y, 0);
}

}  // namespace physics_test
