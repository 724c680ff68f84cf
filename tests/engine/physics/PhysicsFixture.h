/*
 * Tests create objects in the fixture's runtime, advance it with Step and then look at the world
 * through the static Physics2D calls. Box makes colliders without a rigid body, Ball makes circles
 * with one. Layers are looked up by name in a global table, which the fixture resets when a test
 * ends. Recorder and StayRecorder are components that count the physics callbacks their object
 * receives.
 */
#pragma once
// A runtime and a physics system with the project's layers, stepping one fixed step per
// Step(), plus helpers to put shapes in the world.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/ProjectPhysics.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { rt.fixedStepMode = true; }
  // The layer table is global, so without the reset one test's layers would still be there for the
  // next.
  ~PhysicsTest() override { Layers::Reset(); }

  static int L(const char* name) { return Layers::NameToLayer(name); }
  static uint32_t M(std::initializer_list<std::string_view> names) { return Layers::GetMask(names); }

  GameObject* Box(const char* name, Vec2 pos, Vec2 size, const char* layer = "Wall", bool trigger = false) {
    GameObject* go = rt.CreateObject(name);
    go->transform().SetPosition(pos);
    go->SetLayer(L(layer));
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    // Refresh comes after the last field write, so the collider takes up the final size and
    // trigger flag. Tests query a box right after this, with no step in between.
    c->Refresh();
    return go;
  }
  GameObject* Ball(const char* name, Vec2 pos, float radius, RigidbodyType2D type, const char* layer = "Enemy",
                   bool trigger = false) {
    GameObject* go = rt.CreateObject(name);
    go->transform().SetPosition(pos);
    go->SetLayer(L(layer));
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    // Without gravity a ball stays where it was put, and a test can work out its position from the
    // velocity it sets.
    rb->gravityScale = 0;
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = trigger;
    c->Refresh();
    return go;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) rt.StepFixed();
  }

  Runtime rt;
  // Declared after rt because its constructor takes rt. Members are destroyed in reverse order, so
  // the physics system goes before the runtime it was given.
  PhysicsSystem physics{rt, test_support::ProjectPhysics()};
};

// Counts notifications and remembers the last "other" object.
class Recorder : public Component {
 public:
  int triggerEnter = 0, triggerExit = 0, collisionEnter = 0, collisionExit = 0;
  GameObject* lastOther = nullptr;
  Collision2D lastCollision;
  // Optional hook shared by trigger and collision entry. It runs after the counters and lastOther
  // are updated, so a handler that reads the recorder sees the current contact included.
  std::function<void(Recorder&, Collider2D*)> onEnter;
  void OnTriggerEnter2D(Collider2D* other) override {
    ++triggerEnter;
    lastOther = other->gameObject();
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    ++triggerExit;
    lastOther = other->gameObject();
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++collisionEnter;
    lastCollision = c;
    lastOther = c.gameObject();
    if (onEnter) onEnter(*this, c.collider.Get());
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    ++collisionExit;
    lastOther = c.gameObject();
  }
};

class StayRecorder : public Component {
 public:
  int stays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
};

}  // namespace physics_test
