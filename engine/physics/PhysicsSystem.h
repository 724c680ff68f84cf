#pragma once
// The physics service: one Box2D world, synchronised with the objects' transforms before
// every step, and the contact notifications queued during the step and dispatched after it
// (so handlers may create, destroy, move, re-layer and toggle objects freely).
//
//   PhysicsSystem physics(rt);            // registers itself with the runtime
//   Physics2D::Raycast(p, {1, 0}, 2, Layers::GetMask({"Wall"}));
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSettings.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
struct b2Transform;

namespace engine {

class Collider2D;
class Rigidbody2D;

// A line segment or circle outline in world space, for the debug overlay.
struct DebugPrimitive {
  enum class Kind { Line, Circle };
  Kind kind = Kind::Line;
  Vec2 a, b;  // line ends; a is the centre of a circle
  float radius = 0;
  Color color;
};

class PhysicsSystem final : public System {
 public:
  explicit PhysicsSystem(Runtime& rt, const PhysicsSettings& settings = PhysicsSettings::Project());
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem* Current();

  const PhysicsSettings& settings() const { return _settings; }
  void SetCollide(int layerA, int layerB, bool on);  // re-filters existing contacts
  void SetGravity(Vec2 g);
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;

  // Debug overlay: when on, queries are remembered until the next frame and drawn too.
  bool debugDraw = false;
  std::vector<DebugPrimitive> DebugPrimitives() const;
  void DebugPrimitives(std::vector<DebugPrimitive>& out) const;
  // Adds a shape to this frame's overlay, when debugDraw is on, for components that draw
  // what they look at (a view cone) beside the queries.
  void DrawDebug(const DebugPrimitive& p) {
    if (debugDraw) _RememberQuery(p);
  }

  // --- queries (see Physics2D) ---
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask);
  int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit2D> results, uint32_t mask);
  int OverlapPoint(Vec2 p, std::span<Collider2D*> results, uint32_t mask);
  int OverlapCircle(Vec2 c, float r, std::span<Collider2D*> results, uint32_t mask);
  int OverlapBox(Vec2 c, Vec2 size, float angleDegrees, std::span<Collider2D*> results, uint32_t mask);

  // --- System ---
  void BeginFrame() override;
  void PhysicsStep(float dt) override;
  void AfterPhysicsStep() override;

  b2World& world() { return *_world; }
  size_t bodyCount() const;     // Box2D bodies, own static ones included
  size_t fixtureCount() const;

  // --- called by the components ---
  void _AddBody(Rigidbody2D* rb);
  void _RemoveBody(Rigidbody2D* rb);
  void _AddCollider(Collider2D* c);
  void _RemoveCollider(Collider2D* c);
  void _RebuildCollider(Collider2D* c);
  void _ApplyMass(Rigidbody2D* rb);
  void _BeginContact(b2Fixture* a, b2Fixture* b, const void* contact);
  void _EndContact(b2Fixture* a, b2Fixture* b);
  bool _ShouldCollide(b2Fixture* a, b2Fixture* b) const;
  // Something that may make or break a trigger pair without a kinematic body moving (a fixture
  // made or removed, a layer, a sensor flag, a static body moved, a body type changed).
  void _PairsMayChange() { ++_pairEpoch; }

 private:
  struct Pair;
  struct Event;
  struct Listener;
  struct Filter;
  struct PairKey {
    const Collider2D* a;
    const Collider2D* b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const;
  };

  Rigidbody2D* _FindOwner(Collider2D* c) const;
  void _Attach(Collider2D* c);
  void _WakeOverlapping(Collider2D* c);
  void _DestroyFixtures(Collider2D* c);
  void _SyncBeforeStep();
  void _SyncAfterStep();
  void _UpdateKinematicTriggers();
  void _SearchTriggerPartners(Rigidbody2D* rb);
  bool _ComputeRelative(Collider2D* c, float out[6]) const;
  Pair& _PairFor(Collider2D* a, Collider2D* b);
  void _DropPairsOf(Collider2D* c, bool reportExit);
  void _Unpartner(const Pair& p);
  void _Dispatch(const Event& e);
  bool _WantsStay(const Collider2D* c, bool trigger) const;
  template <class F> void _Query(const b2Shape& shape, const b2Transform& xf, uint32_t mask, F&& onHit);
  int _Overlap(const b2Shape& shape, const b2Transform& xf, std::span<Collider2D*> results, uint32_t mask);
  bool _Accept(const b2Fixture* f, uint32_t mask) const;
  void _SetLayer(Collider2D* c, int layer);
  void _UnlistLayer(Collider2D* c);
  template <class Test> int _HitFew(uint32_t mask, Test&& test, Collider2D*& hit) const;
  void _RememberQuery(DebugPrimitive p);

  Runtime& _rt;
  PhysicsSettings _settings;
  std::unique_ptr<b2World> _world;
  std::unique_ptr<Listener> _listener;
  std::unique_ptr<Filter> _filter;
  std::vector<Rigidbody2D*> _bodies;
  std::vector<Collider2D*> _colliders;
  // The colliders on each layer, so a query of a thinly populated layer (the hero's) tests
  // those few directly instead of walking the tree past everything else in its box.
  std::vector<Collider2D*> _layerColliders[32];
  std::vector<Pair> _pairs;  // in order of first contact, for a repeatable dispatch order
  std::unordered_map<PairKey, uint32_t, PairKeyHash> _pairIndex;
  std::vector<Event> _pending;   // exits of colliders switched off since the last dispatch
  std::vector<Event> _events;    // reused by each dispatch
  std::vector<Ref<Component>> _recipients;
  std::vector<uint32_t> _dropScratch;
  // Trigger pairs Box2D does not make (no dynamic body): found by our own broad-phase pass.
  struct FixturePair {
    b2Fixture* a;
    b2Fixture* b;
    bool operator==(const FixturePair&) const = default;
  };
  struct FixturePairHash {
    size_t operator()(const FixturePair& p) const;
  };
  std::vector<FixturePair> _manualNow;
  std::unordered_set<FixturePair, FixturePairHash> _manualPrev, _manualScratch;
  uint64_t _pairEpoch = 1, _pairEpochSearched = 0;
  struct Box {
    Vec2 min, max;
  };
  std::vector<Box> _movedBoxes;  // where kinematic bodies were and are, in a pass
  std::vector<DebugPrimitive> _queryShapes;
  // Layer changes counted when the fixtures' layers were last brought up to date; while no
  // object changed layer since, queries read the layer from the fixture.
  uint64_t _layerChangesSynced = ~uint64_t{0};
  bool _inStep = false;
  bool _suppressEnds = false;
  PhysicsSystem* _previous = nullptr;
};

}  // namespace engine
