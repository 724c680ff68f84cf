/*
 * Keeps a Box2D world in step with the engine's transforms and turns its contacts into enter, stay
 * and exit callbacks on components. A step pushes changed transforms and settings into the world,
 * steps it, writes moved poses back, and then finds by hand the trigger overlaps between bodies
 * that are not dynamic. Contacts that begin or end merely adjust a record per collider pair.
 * AfterPhysicsStep later turns those records into a list of events and calls the handlers, so
 * handlers run apart from the world's step. Box2D objects point back to their components through
 * user data, and removals must clear the raw pointers on both sides.
 */
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TileColliders.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
// Systems form a chain: a new one becomes current and remembers the one it replaced, which its
// destructor puts back if it is still the current one.
PhysicsSystem* g_current = nullptr;

// The pointer is the one FixtureBuilder stores in the fixture's user data. Callers check for null
// before using it.
Collider2D* ColliderOf(const b2Fixture* f) { return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }
}  // namespace

// One record for two touching colliders, however many fixtures they touch with. A compound
// collider resting on the floor with two pieces has a count of 2, yet handlers get one enter and
// one exit.
struct PhysicsSystem::Pair {
  Ref<Collider2D> a, b;
  // Raw copies of a and b. Once a collider is destroyed its Ref reads as gone, but the raw address
  // is still needed to find and erase the index entry. Don't dereference these without checking
  // the matching Ref.
  Collider2D* ra = nullptr;
  Collider2D* rb = nullptr;
  int count = 0;          // fixture contacts touching now
  bool reported = false;  // "entered" was dispatched
  bool began = false;     // a contact began during this step
  bool trigger = false;
  bool dead = false;
  int pointCount = 0;
  Vec2 points[2];
  Vec2 normal;  // from a towards b
  Vec2 va, vb;  // body velocities at first touch
};

// A snapshot of a pair, copied so that dispatch does not depend on _pairs, which is compacted
// before the handlers run. The Refs let dispatch notice a collider that an earlier handler
// destroyed.
struct PhysicsSystem::Event {
  enum class Kind { Enter, Stay, Exit };
  Kind kind = Kind::Enter;
  bool trigger = false;
  Ref<Collider2D> a, b;
  int pointCount = 0;
  Vec2 points[2];
  Vec2 normal;
  Vec2 va, vb;
};

// Passes Box2D's contact callbacks on to the system. A begin carries the contact itself, because
// the touch points and normal are read from it; an end needs just the two fixtures.
struct PhysicsSystem::Listener : b2ContactListener {
  PhysicsSystem* sys;
  explicit Listener(PhysicsSystem* s) : sys(s) {}
  void BeginContact(b2Contact* c) override { sys->_BeginContact(c->GetFixtureA(), c->GetFixtureB(), c); }
  void EndContact(b2Contact* c) override { sys->_EndContact(c->GetFixtureA(), c->GetFixtureB()); }
};

// Replaces Box2D's default filter, so its category, mask and group rules have no say here. That
// leaves groupIndex free to carry a layer number.
struct PhysicsSystem::Filter : b2ContactFilter {
  PhysicsSystem* sys;
  explicit Filter(PhysicsSystem* s) : sys(s) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return sys->_ShouldCollide(a, b); }
};

// The two halves are mixed differently, so (a, b) and (b, a) are different keys. Pairs must be
// stored and looked up with the lower address first.
size_t PhysicsSystem::PairKeyHash::operator()(const PairKey& k) const {
  auto x = reinterpret_cast<uintptr_t>(k.a), y = reinterpret_cast<uintptr_t>(k.b);
  return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull));
}
size_t PhysicsSystem::FixturePairHash::operator()(const FixturePair& p) const {
  auto x = reinterpret_cast<uintptr_t>(p.a), y = reinterpret_cast<uintptr_t>(p.b);
  return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull));
}

// ------------------------------------------------------------------------------ lifetime

PhysicsSystem::PhysicsSystem(Runtime& rt, const PhysicsSettings& settings)
    : _rt(rt),
      _settings(settings),
      _world(std::make_unique<b2World>(b2Vec2(settings.gravity.x, settings.gravity.y))),
      _listener(std::make_unique<Listener>(this)),
      _filter(std::make_unique<Filter>(this)) {
  // Maps loaded while physics runs get their tile colliders and navigation grid.
  InstallPhysicsContentHooks();
  queriesHitTriggers = settings.queriesHitTriggers;
  queriesStartInColliders = settings.queriesStartInColliders;
  settings.ApplyLayerNames();
  // Box2D keeps plain pointers to the listener and filter and does not own them, so both must live
  // as long as they are installed.
  _world->SetContactListener(_listener.get());
  _world->SetContactFilter(_filter.get());
  _previous = g_current;
  g_current = this;
  _rt.AddSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
  _rt.RemoveSystem(this);
  // Components outlive us in tests (the runtime goes last): cut them loose.
  _world->SetContactListener(nullptr);
  for (Collider2D* c : _colliders) {
    c->_system = nullptr;
    c->_index = -1;
    c->_owner = nullptr;
    // Bodies and fixtures are not destroyed one by one here: the pointers are just forgotten, and
    // resetting the world below frees the objects together.
    c->_ownBody = nullptr;
    c->_fixtures.clear();
    c->_layerSlot = -1;
    c->_partners.clear();
  }
  for (Rigidbody2D* rb : _bodies) {
    rb->_system = nullptr;
    rb->_index = -1;
    rb->_body = nullptr;
  }
  _world.reset();
  if (g_current == this) g_current = _previous;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

// Includes the static bodies made for colliders that have no Rigidbody2D above them, so it can
// exceed the number of Rigidbody2D components.
size_t PhysicsSystem::bodyCount() const { return static_cast<size_t>(_world->GetBodyCount()); }
size_t PhysicsSystem::fixtureCount() const {
  size_t n = 0;
  for (const b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

void PhysicsSystem::SetGravity(Vec2 g) {
  _settings.gravity = g;
  _world->SetGravity({g.x, g.y});
}

// Compares with the layer recorded on the collider, the same one _ShouldCollide reads. Refilter
// makes Box2D check existing contacts again in the next step. Kinematic trigger pairs are not
// Box2D contacts, so _PairsMayChange has to cover them.
void PhysicsSystem::SetCollide(int layerA, int layerB, bool on) {
  _settings.SetCollide(layerA, layerB, on);
  _PairsMayChange();
  for (Collider2D* c : _colliders)
    if (c->_layer == layerA || c->_layer == layerB)
      for (b2Fixture* f : c->_fixtures) f->Refilter();
}

// ------------------------------------------------------------------------------ bodies

void PhysicsSystem::_AddBody(Rigidbody2D* rb) {
  if (rb->_body) return;
  Transform& t = rb->transform();
  b2BodyDef def;
  Vec2 p = t.position().xy();
  float a = body_math::AngleOf(t);
  def.position.Set(p.x, p.y);
  def.angle = a;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->_body = _world->CreateBody(&def);
  // The last pose starts equal to what the body was given, so the next sync does not mistake the
  // new body for one that was moved by hand.
  rb->_lastPosition = p;
  rb->_lastAngle = a;
  rb->_index = static_cast<int>(_bodies.size());
  _bodies.push_back(rb);
  rb->_pushedMass = -1;
  rb->_PushParameters();
  // _RemoveBody saves the velocity here, so a body that is removed and added again keeps moving.
  // This has to follow _PushParameters: the definition leaves the body static, and Box2D ignores a
  // velocity set on a static body.
  rb->_body->SetLinearVelocity({rb->_pendingVelocity.x, rb->_pendingVelocity.y});
  // Colliders below this object that belonged elsewhere now move with this body.
  for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>())
    if (c->_system == this && c->_index >= 0 && _FindOwner(c) != c->_owner) _Attach(c);
  _ApplyMass(rb);
}

// Takes the body out of the world and hands its colliders on: each one re-attaches to the next
// live body above it, or gets a static body of its own.
void PhysicsSystem::_RemoveBody(Rigidbody2D* rb) {
  if (!rb->_body) return;
  b2Body* body = rb->_body;
  b2Vec2 v = body->GetLinearVelocity();
  rb->_pendingVelocity = {v.x, v.y};
  // Cleared before the colliders re-attach, because _FindOwner accepts a Rigidbody2D just while it
  // has a body. Otherwise they would find this one again.
  rb->_body = nullptr;
  std::vector<Collider2D*> moved;
  for (Collider2D* c : _colliders)
    if (c->_owner == rb) moved.push_back(c);
  // DestroyBody would free the fixtures too, but would leave dangling pointers in the colliders
  // and in _manualPrev. They are destroyed through _DestroyFixtures first.
  for (Collider2D* c : moved) {
    _DestroyFixtures(c);
    c->_owner = nullptr;
  }
  int i = rb->_index;
  if (i >= 0 && static_cast<size_t>(i) < _bodies.size()) {
    // Removal by swapping: with four bodies, removing index 1 moves the body at 3 into slot 1.
    // When rb is itself the last one, the next line writes i into it, which is why its own index
    // is set to -1 afterwards.
    _bodies[static_cast<size_t>(i)] = _bodies.back();
    _bodies[static_cast<size_t>(i)]->_index = i;
    _bodies.pop_back();
  }
  rb->_index = -1;
  _world->DestroyBody(body);
  for (Collider2D* c : moved) _Attach(c);
}

// Gives a dynamic body the mass its component asks for while keeping the centre and the spread of
// its shapes. It must run again whenever the body's fixtures change, because Box2D then recomputes
// the mass from density.
void PhysicsSystem::_ApplyMass(Rigidbody2D* rb) {
  b2Body* body = rb->_body;
  if (!body || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  // The floor keeps a zero or negative mass setting from reaching Box2D.
  float m = std::max(rb->mass, 1e-4f);
  if (body->GetFixtureList() && md.mass > 0) {
    // Fixtures have density 1, so md.mass is their total area. A 2 by 1 box reads as 2; with a
    // wanted mass of 6 the inertia is multiplied by 3 to match.
    md.I *= m / md.mass;
  } else {
    // Without fixtures, or with shapes that yield no mass, there is nothing to scale. The centre
    // goes to the body's origin and a small inertia in proportion to the mass stands in, so that
    // the body can still turn.
    md.center.SetZero();
    md.I = m * 0.1f;
  }
  md.mass = m;
  body->SetMassData(&md);
}

// ------------------------------------------------------------------------------ colliders

Rigidbody2D* PhysicsSystem::_FindOwner(Collider2D* c) const {
  // Searches from the collider's own object up through its parents, so the nearest live body wins.
  // Bodies that are not in this system are passed over. Null means that the collider needs its own
  // static body.
  for (GameObject* g = c->gameObject(); g;
       g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
    for (auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->_body && rb->_system == this) return rb;
  return nullptr;
}

// Finds the map from collider space to body space: out[0] to out[3] are a 2 by 2 matrix by rows,
// and out[4] and out[5] the offset. False means that some value is not finite, and out must not be
// used.
bool PhysicsSystem::_ComputeRelative(Collider2D* c, float out[6]) const {
  const Transform& ct = c->transform();
  bool mirrored;
  // Collider on the body's own root object: only its scale and facing matter.
  if ((!c->_owner || c->_owner->gameObject() == c->gameObject()) && body_math::IsFlatRoot(ct, mirrored)) {
    // The angle plays no part on this path, so a body that turns gives exactly the same values and
    // its fixtures are not rebuilt.
    Vec3 s = ct.localScale();
    out[0] = mirrored ? -s.x : s.x;
    out[1] = out[2] = out[4] = out[5] = 0;
    out[3] = s.y;
    return std::isfinite(out[0]) && std::isfinite(out[3]);
  }
  Vec2 bodyPos;
  float bodyAngle;
  if (c->_owner) {
    const Transform& bt = c->_owner->transform();
    bodyPos = bt.position().xy();
    bodyAngle = body_math::AngleOf(bt);
  } else {
    // With no owner the offset comes out as zero, and what remains in the matrix is scale,
    // mirroring and skew.
    bodyPos = ct.position().xy();
    bodyAngle = body_math::AngleOf(ct);
  }
  Mat3 l = ct.WorldLinear();
  float cs = std::cos(bodyAngle), sn = std::sin(bodyAngle);
  // R(-angle) * L and R(-angle) * (pc - pb)
  out[0] = cs * l.m[0][0] + sn * l.m[1][0];
  out[1] = cs * l.m[0][1] + sn * l.m[1][1];
  out[2] = -sn * l.m[0][0] + cs * l.m[1][0];
  out[3] = -sn * l.m[0][1] + cs * l.m[1][1];
  // Example: a body at (3, 0) turned by 90 degrees with a collider at (3, 2). Here d is (0, 2),
  // the cosine 0 and the sine 1, so the offset in body space is (2, 0).
  Vec2 d = ct.position().xy() - bodyPos;
  out[4] = cs * d.x + sn * d.y;
  out[5] = -sn * d.x + cs * d.y;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(out[i])) return false;
  return true;
}

namespace {
// Turns a collider's local shapes into fixtures on a body.
class FixtureBuilder final : public ShapeSink {
 public:
  FixtureBuilder(Collider2D* c, b2Body* body, const float rel[6], std::vector<b2Fixture*>& out)
      : _c(c), _body(body), _out(out) {
    std::copy(rel, rel + 6, _m);
    // Density 1 makes a fixture's mass equal to its area, which _ApplyMass counts on when it
    // scales to the wanted mass.
    _def.density = 1;
    _def.friction = c->friction;
    _def.restitution = c->bounciness;
    _def.isSensor = c->isTrigger;
    _def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // Our contact filter decides collisions by layer; the filter data only carries the layer
    // for queries, so they can reject a fixture without visiting its object.
    _def.filter.groupIndex = static_cast<int16>(c->gameObject()->layer());
  }
  void Circle(Vec2 center, float radius) override {
    // A circle cannot become an ellipse, so uneven scale is averaged through the determinant. A
    // scale of 4 by 1 gives 2, and a radius of 0.5 becomes 1.
    float scale = std::sqrt(std::fabs(_m[0] * _m[3] - _m[1] * _m[2]));
    float r = radius * scale;
    // Written as a negated comparison so that a radius that is not a number is refused too.
    if (!(r > 1e-4f) || !std::isfinite(r)) return _Bad("circle radius must be positive");
    b2CircleShape s;
    s.m_p = _Map(center);
    s.m_radius = r;
    _Add(s);
  }
  void Polygon(const Vec2* points, int count) override {
    if (count < 3 || count > b2_maxPolygonVertices) return _Bad("a polygon piece needs 3 to 8 points");
    b2Vec2 v[b2_maxPolygonVertices];
    float area = 0;
    for (int i = 0; i < count; ++i) v[i] = _Map(points[i]);
    for (int i = 0; i < count; ++i) {
      const b2Vec2& p = v[i];
      const b2Vec2& q = v[(i + 1) % count];
      area += p.x * q.y - q.x * p.y;
      // Box2D merges points that nearly coincide and asserts when fewer than three are left, so
      // such pieces are refused beforehand. The limit is a squared distance, about 0.003 units.
      for (int j = i + 1; j < count; ++j)
        if (b2DistanceSquared(v[i], v[j]) < 1e-5f) return _Bad("polygon points too close together");
    }
    // The sum is twice the signed area. Its sign depends on the winding, which a mirrored
    // transform reverses, so just the size is tested. Coordinates that are not numbers fail here
    // as well.
    if (!(std::fabs(area) > 1e-6f)) return _Bad("polygon has no area");
    b2PolygonShape s;
    // Set builds the convex hull of the points, so their order does not matter, but a concave
    // piece would be filled out.
    s.Set(v, count);
    _Add(s);
  }
  void Chain(const Vec2* points, int count) override {
    std::vector<b2Vec2> v;
    v.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      b2Vec2 p = _Map(points[i]);
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return _Bad("edge point is not a number");
      // Drops a point within 0.01 units of the last one kept, since CreateChain asserts on points
      // that nearly coincide. Points at x = 0, 0.005 and 1 leave 0 and 1, which then take the
      // two-point path.
      if (v.empty() || b2DistanceSquared(v.back(), p) > 1e-4f) v.push_back(p);
    }
    if (v.size() < 2) return _Bad("an edge needs two distinct points");
    if (v.size() == 2) {
      b2EdgeShape s;
      // A lone segment collides from both sides.
      s.SetTwoSided(v[0], v[1]);
      _Add(s);
      return;
    }
    b2ChainShape s;
    // The neighbours beyond both ends continue the end segments in a straight line, so bodies
    // slide over the ends without catching. A chain from (0, 0) to (1, 0) and on gets (-1, 0) as
    // its previous point.
    b2Vec2 prev = 2.0f * v[0] - v[1], next = 2.0f * v.back() - v[v.size() - 2];
    s.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
    _Add(s);
  }

 private:
  b2Vec2 _Map(Vec2 p) const { return {_m[0] * p.x + _m[1] * p.y + _m[4], _m[2] * p.x + _m[3] * p.y + _m[5]}; }
  void _Add(const b2Shape& s) {
    _def.shape = &s;
    // CreateFixture clones the shape, so the caller's local shape may go out of scope afterwards.
    _out.push_back(_body->CreateFixture(&_def));
  }
  void _Bad(const char* what) {
    Log::Error(_c->ClassName(), " on '", _c->gameObject()->name, "': ", what, "; piece skipped");
  }
  Collider2D* _c;
  b2Body* _body;
  std::vector<b2Fixture*>& _out;
  float _m[6];
  b2FixtureDef _def;
};
}  // namespace

void PhysicsSystem::_AddCollider(Collider2D* c) {
  if (c->_index >= 0) return;
  c->_index = static_cast<int>(_colliders.size());
  _colliders.push_back(c);
  _Attach(c);
}

// Pairs are dropped first, while the partner list still stands, and exits are queued unless the
// object is being destroyed. The contact ends that Box2D reports for the fixtures are ignored
// after that, because their pairs are already settled.
void PhysicsSystem::_RemoveCollider(Collider2D* c) {
  if (c->_index < 0) return;
  GameObject* go = c->gameObject();
  _DropPairsOf(c, go && !go->isPendingDestroy());
  _suppressEnds = true;
  _DestroyFixtures(c);
  _suppressEnds = false;
  if (c->_ownBody) {
    _world->DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  }
  Rigidbody2D* owner = c->_owner;
  c->_owner = nullptr;
  _UnlistLayer(c);
  size_t i = static_cast<size_t>(c->_index);
  _colliders[i] = _colliders.back();
  _colliders[i]->_index = static_cast<int>(i);
  _colliders.pop_back();
  c->_index = -1;
  // The mass has to be worked out after the fixtures are gone, so that it reflects the shapes that
  // remain.
  if (owner) _ApplyMass(owner);
}

// A listed collider sits in the list of exactly one layer and remembers its slot there. It must be
// unlisted before _layer changes, because _UnlistLayer uses the old value to find the list.
void PhysicsSystem::_SetLayer(Collider2D* c, int layer) {
  if (c->_layerSlot >= 0 && c->_layer == layer) return;
  _UnlistLayer(c);
  c->_layer = layer;
  auto& list = _layerColliders[static_cast<size_t>(layer)];
  c->_layerSlot = static_cast<int>(list.size());
  list.push_back(c);
}

void PhysicsSystem::_UnlistLayer(Collider2D* c) {
  if (c->_layerSlot < 0) return;
  auto& list = _layerColliders[static_cast<size_t>(c->_layer)];
  size_t i = static_cast<size_t>(c->_layerSlot);
  list[i] = list.back();
  list[i]->_layerSlot = static_cast<int>(i);
  list.pop_back();
  // Set last: if c was the final entry, the swap above has just written a slot into it.
  c->_layerSlot = -1;
}

void PhysicsSystem::_RebuildCollider(Collider2D* c) {
  if (c->_index >= 0) _Attach(c);
}

// Destroys the collider's fixtures and ends the contacts they were in. The pair records stay, so a
// rebuild can pick them up again.
void PhysicsSystem::_DestroyFixtures(Collider2D* c) {
  for (b2Fixture* f : c->_fixtures) {
    // Box2D knows nothing of the manual pairs, so they are ended here. This must come before the
    // fixture is destroyed, since _EndContact reads its user data.
    for (auto it = _manualPrev.begin(); it != _manualPrev.end();) {
      if (it->a == f || it->b == f) {
        _EndContact(it->a, it->b);
        it = _manualPrev.erase(it);
      } else {
        ++it;
      }
    }
    // The lists of partners found by kinematic bodies hold raw fixture pointers. This forces a
    // fresh search, so that a list naming a destroyed fixture is not used again. Fixtures on
    // dynamic bodies are not in those lists.
    if (f->GetBody()->GetType() != b2_dynamicBody) _PairsMayChange();
    f->GetBody()->DestroyFixture(f);
  }
  c->_fixtures.clear();
}

// Builds the collider's fixtures anew on the body it now belongs to. Touching pairs drop to a
// count of 0 but keep their records; if the new fixtures touch in the coming step the count rises
// again before AfterPhysicsStep looks, and handlers see neither an exit nor a second enter.
void PhysicsSystem::_Attach(Collider2D* c) {
  Rigidbody2D* owner = _FindOwner(c);
  Rigidbody2D* oldOwner = c->_owner;
  _DestroyFixtures(c);
  b2Body* body;
  if (owner) {
    if (c->_ownBody) {
      _world->DestroyBody(c->_ownBody);
      c->_ownBody = nullptr;
    }
    body = owner->_body;
  } else {
    const Transform& t = c->transform();
    Vec2 p = t.position().xy();
    float a = body_math::AngleOf(t);
    if (!c->_ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(p.x, p.y);
      def.angle = a;
      c->_ownBody = _world->CreateBody(&def);
    } else {
      c->_ownBody->SetTransform({p.x, p.y}, a);
    }
    body = c->_ownBody;
  }
  // Must be set before _ComputeRelative, which measures against the owner. The values stored from
  // here on are what _SyncBeforeStep compares to decide whether another rebuild is needed.
  c->_owner = owner;
  _SetLayer(c, c->gameObject()->layer());
  c->_trigger = c->isTrigger;
  c->_shapeHash = c->ShapeHash();
  Transform* parent = c->transform().parent();
  c->_parentSeen = parent;
  if (_ComputeRelative(c, c->_relative)) {
    FixtureBuilder builder(c, body, c->_relative, c->_fixtures);
    c->BuildShapes(builder);
  } else {
    Log::Error(c->ClassName(), " on '", c->gameObject()->name, "': transform is not finite; no shape made");
  }
  // A former owner has lost these shapes, so its mass must be worked out again from the rest.
  if (oldOwner && oldOwner != owner) _ApplyMass(oldOwner);
  if (owner) _ApplyMass(owner);
  if (body->GetType() != b2_dynamicBody) _PairsMayChange();
  _WakeOverlapping(c);
}

namespace {
struct WakeQuery final : b2QueryCallback {
  b2Body* self;
  bool ReportFixture(b2Fixture* other) override {
    b2Body* b = other->GetBody();
    if (b != self && b->GetType() != b2_staticBody) b->SetAwake(true);
    return true;
  }
};
}  // namespace

// Box2D updates no contact between a static body and a sleeping one, so a collider made (or
// switched back on) under a resting body would never report it: wake what lies under it.
void PhysicsSystem::_WakeOverlapping(Collider2D* c) {
  for (b2Fixture* f : c->_fixtures) {
    WakeQuery q;
    q.self = f->GetBody();
    // One query per child: a chain of four points has three segments and so three boxes. The test
    // goes by boxes, so a body that is near but not touching may wake too.
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) _world->QueryAABB(&q, f->GetAABB(i));
  }
}

// ------------------------------------------------------------------------------ contacts

bool PhysicsSystem::_ShouldCollide(b2Fixture* a, b2Fixture* b) const {
  const Collider2D* ca = ColliderOf(a);
  const Collider2D* cb = ColliderOf(b);
  // Pieces of one collider must not touch each other. The recorded layers are used, so a changed
  // layer takes effect at the next sync.
  if (!ca || !cb || ca == cb) return false;
  return _settings.Collide(ca->_layer, cb->_layer);
}

// Finds or makes the record of two colliders, in either order. The reference points into _pairs
// and may dangle once another pair is added, so don't keep it.
PhysicsSystem::Pair& PhysicsSystem::_PairFor(Collider2D* a, Collider2D* b) {
  if (b < a) std::swap(a, b);
  PairKey key{a, b};
  auto it = _pairIndex.find(key);
  if (it != _pairIndex.end()) return _pairs[it->second];
  Pair p;
  p.a = a;
  p.b = b;
  p.ra = a;
  p.rb = b;
  // One trigger is enough to make the whole pair a trigger pair. This is decided once, when the
  // record is made.
  p.trigger = a->isTrigger || b->isTrigger;
  // A pair that died without its collider's list hearing of it (its collider was already
  // gone) may have left the partner listed; never list it twice.
  if (std::find(a->_partners.begin(), a->_partners.end(), b) == a->_partners.end()) a->_partners.push_back(b);
  if (std::find(b->_partners.begin(), b->_partners.end(), a) == b->_partners.end()) b->_partners.push_back(a);
  _pairIndex.emplace(key, static_cast<uint32_t>(_pairs.size()));
  _pairs.push_back(std::move(p));
  return _pairs.back();
}

// Counts one more touching fixture contact. It is called by Box2D with the contact, and by
// _UpdateKinematicTriggers with null, as there is no contact to read points from.
void PhysicsSystem::_BeginContact(b2Fixture* fa, b2Fixture* fb, const void* contactPtr) {
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  Pair& p = _PairFor(ca, cb);
  ++p.count;
  p.began = true;
  // Points, normal and velocities come from the first touch alone; further pieces that land later
  // just raise the count.
  if (p.count != 1) return;
  // The record is ordered by address while Box2D has its own order of fixtures. When the two
  // differ, the normal is reversed and the velocities are swapped, so that the normal still runs
  // from a to b.
  bool flip = p.ra != ca;
  b2Body* ba = fa->GetBody();
  b2Body* bb = fb->GetBody();
  p.pointCount = 0;
  if (contactPtr && !p.trigger) {
    auto* contact = static_cast<const b2Contact*>(contactPtr);
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = std::min(contact->GetManifold()->pointCount, 2);
    p.pointCount = n;
    for (int i = 0; i < n; ++i) p.points[i] = {wm.points[i].x, wm.points[i].y};
    Vec2 normal{wm.normal.x, wm.normal.y};
    p.normal = flip ? -normal : normal;
  }
  // Velocities are taken at the touch point and so include spin. Without a point, the origin of
  // the first body is used for both.
  Vec2 at = p.pointCount ? p.points[0] : Vec2{ba->GetPosition().x, ba->GetPosition().y};
  b2Vec2 va = ba->GetLinearVelocityFromWorldPoint({at.x, at.y});
  b2Vec2 vb = bb->GetLinearVelocityFromWorldPoint({at.x, at.y});
  p.va = flip ? Vec2{vb.x, vb.y} : Vec2{va.x, va.y};
  p.vb = flip ? Vec2{va.x, va.y} : Vec2{vb.x, vb.y};
}

// Only lowers the count; whether this is an exit is decided in AfterPhysicsStep. A contact that
// ends and begins again before then causes no exit.
void PhysicsSystem::_EndContact(b2Fixture* fa, b2Fixture* fb) {
  if (_suppressEnds) return;
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  if (cb < ca) std::swap(ca, cb);
  auto it = _pairIndex.find(PairKey{ca, cb});
  if (it == _pairIndex.end()) return;
  Pair& p = _pairs[it->second];
  if (p.count > 0) --p.count;
}

// Only the side still alive is touched: a collider destroyed outright reads as gone.
void PhysicsSystem::_Unpartner(const Pair& p) {
  auto drop = [](Collider2D* from, Collider2D* other) {
    auto& list = from->_partners;
    if (auto it = std::find(list.begin(), list.end(), other); it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  };
  if (p.a) drop(p.ra, p.rb);
  if (p.b) drop(p.rb, p.ra);
}

// The live pairs of c, in the order of the pair list, as a walk of the whole list would meet
// them: their exits are queued in that order.
void PhysicsSystem::_DropPairsOf(Collider2D* c, bool reportExit) {
  _dropScratch.clear();
  for (Collider2D* other : c->_partners) {
    auto it = _pairIndex.find(other < c ? PairKey{other, c} : PairKey{c, other});
    if (it != _pairIndex.end()) _dropScratch.push_back(it->second);
  }
  // Partner lists are reordered by swap removal, so the indices are sorted to get back the order
  // of the pair list.
  std::sort(_dropScratch.begin(), _dropScratch.end());
  for (uint32_t i : _dropScratch) {
    Pair& p = _pairs[i];
    if (p.dead) continue;
    Collider2D* other = p.ra == c ? p.rb : p.ra;
    if (other != c && (p.ra == c ? p.b : p.a)) {
      auto& list = other->_partners;
      if (auto it = std::find(list.begin(), list.end(), c); it != list.end()) {
        *it = list.back();
        list.pop_back();
      }
    }
    // An exit is owed just for pairs whose enter was dispatched. It waits in _pending and goes out
    // ahead of the other events at the next dispatch.
    if (reportExit && p.reported) {
      Event e;
      e.kind = Event::Kind::Exit;
      e.trigger = p.trigger;
      e.a = p.a;
      e.b = p.b;
      e.normal = p.normal;
      e.va = p.va;
      e.vb = p.vb;
      _pending.push_back(std::move(e));
    }
    // The record is only marked, because erasing it would shift the indices held in _pairIndex and
    // in the scratch list. AfterPhysicsStep removes it later. The index entry goes at once, so
    // that a new touch makes a new pair.
    p.dead = true;
    _pairIndex.erase(PairKey{p.ra, p.rb});
  }
  c->_partners.clear();
}

// ------------------------------------------------------------------------------ step

void PhysicsSystem::BeginFrame() { _queryShapes.clear(); }

void PhysicsSystem::PhysicsStep(float dt) {
  _SyncBeforeStep();
  _inStep = true;
  _world->Step(dt, _settings.velocityIterations, _settings.positionIterations);
  _inStep = false;
  _SyncAfterStep();
  // Runs last, because it tests the poses that the step has just produced.
  _UpdateKinematicTriggers();
}

void PhysicsSystem::_SyncBeforeStep() {
  _layerChangesSynced = GameObject::LayerChanges();
  for (Rigidbody2D* rb : _bodies) {
    rb->_PushParameters();
    const Transform& t = rb->transform();
    // Every write of the last pose reads it from the transform, so an unchanged transform
    // cannot differ from it: sleeping and resting bodies skip the comparison.
    const uint64_t stamp = t.changeStamp();
    if (stamp == rb->_syncedStamp) continue;
    rb->_syncedStamp = stamp;
    Vec2 p = t.position().xy();
    float a = body_math::AngleOf(t);
    // The write-back after a step can change the stamp as well, so a new stamp alone does not mean
    // that someone moved the object. Setting an equal pose would wake the body for nothing.
    if (p != rb->_lastPosition || a != rb->_lastAngle) {
      // Kinematic bodies are checked for movement in _UpdateKinematicTriggers and dynamic ones are
      // not searched for there, so a moved static body is the case that needs announcing.
      if (rb->_body->GetType() == b2_staticBody) _PairsMayChange();
      rb->_body->SetTransform({p.x, p.y}, a);
      rb->_body->SetAwake(true);
      rb->_lastPosition = p;
      rb->_lastAngle = a;
    }
  }
  // Index loop: a re-attach never changes the list, but stay robust to it.
  for (size_t i = 0; i < _colliders.size(); ++i) {
    Collider2D* c = _colliders[i];
    const Transform& t = c->transform();
    if (c->_parentSeen != t.parent() || c->_shapeHash != c->ShapeHash()) {
      // The stamps are not updated on this path, so the next step compares the pose once more with
      // the one _Attach stored.
      _Attach(c);
      continue;
    }
    // The relative pose and an own body's pose follow from the two transforms alone.
    const uint64_t stamp = t.changeStamp();
    const uint64_t ownerStamp = c->_owner ? c->_owner->transform().changeStamp() : 0;
    const bool poseSeen = stamp == c->_syncedStamp && ownerStamp == c->_syncedOwnerStamp;
    float rel[6];
    if (!poseSeen && _ComputeRelative(c, rel)) {
      bool changed = false;
      // The tolerance absorbs rounding: a child collider's relative pose is recomputed whenever
      // its body moves, and an exact test would rebuild its fixtures again and again.
      for (int k = 0; k < 6 && !changed; ++k) changed = std::fabs(rel[k] - c->_relative[k]) > 1e-5f;
      if (changed) {
        _Attach(c);
        continue;
      }
    }
    // Moving or turning a collider that has no Rigidbody2D leaves its relative pose alone, so
    // moving its static body is enough and the fixtures stay.
    if (c->_ownBody && !poseSeen) {
      Vec2 p = t.position().xy();
      float a = body_math::AngleOf(t);
      const b2Vec2& bp = c->_ownBody->GetPosition();
      if (bp.x != p.x || bp.y != p.y || c->_ownBody->GetAngle() != a) {
        _PairsMayChange();
        c->_ownBody->SetTransform({p.x, p.y}, a);
      }
    }
    c->_syncedStamp = stamp;
    c->_syncedOwnerStamp = ownerStamp;
    int layer = c->gameObject()->layer();
    // Having no fixtures counts as dynamic here, because in both cases no kinematic trigger pair
    // can be affected.
    const bool onDynamic = c->_fixtures.empty() || c->_fixtures.front()->GetBody()->GetType() == b2_dynamicBody;
    if (layer != c->_layer) {
      if (!onDynamic) _PairsMayChange();
      _SetLayer(c, layer);
      for (b2Fixture* f : c->_fixtures) {
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = static_cast<int16>(layer);
        // SetFilterData also refilters, so existing contacts are judged by the new layer in the
        // coming step.
        f->SetFilterData(filter);
      }
    }
    if (c->isTrigger != c->_trigger) {
      c->_trigger = c->isTrigger;
      if (!onDynamic) _PairsMayChange();
      for (b2Fixture* f : c->_fixtures) f->SetSensor(c->isTrigger);
    }
  }
}

void PhysicsSystem::_SyncAfterStep() {
  for (Rigidbody2D* rb : _bodies) {
    b2Body* body = rb->_body;
    if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
    Transform& t = rb->transform();
    const b2Vec2& p = body->GetPosition();
    Vec3 cur = t.position();
    // Box2D has no depth, so the transform's own z is kept.
    if (p.x != rb->_lastPosition.x || p.y != rb->_lastPosition.y) t.SetPosition({p.x, p.y, cur.z});
    float a = body->GetAngle();
    if (!rb->freezeRotation && a != rb->_lastAngle) {
      Vec3 e = t.eulerAngles();
      // A mirrored object turns the other way in engine angles: 0.5 radians is written as about
      // 28.6 degrees, or -28.6 when mirrored.
      e.z = (t.IsMirroredX() ? -a : a) * mathf::kRad2Deg;
      t.SetEulerAngles(e);
    }
    // Read back from the transform rather than the body: the trip through parents and Euler angles
    // may round the values, and the difference would look like a move by hand in the next sync.
    rb->_lastPosition = t.position().xy();
    rb->_lastAngle = body_math::AngleOf(t);
  }
}

namespace {
// Box2D makes no contact between two bodies when neither is dynamic, so a kinematic body would
// miss triggers. This collects the overlaps of one child shape in which at least one side is a
// sensor.
struct KinematicQuery final : b2QueryCallback {
  PhysicsSystem* sys;
  b2Fixture* self;
  int child;
  std::vector<std::pair<b2Fixture*, b2Fixture*>>* found;
  bool ReportFixture(b2Fixture* other) override {
    if (other->GetBody() == self->GetBody()) return true;
    b2BodyType ot = other->GetBody()->GetType();
    if (ot == b2_dynamicBody) return true;  // Box2D makes that contact itself
    if (!self->IsSensor() && !other->IsSensor()) return true;
    if (!other->GetBody()->IsEnabled()) return true;
    if (!sys->_ShouldCollide(self, other)) return true;
    for (int32 j = 0; j < other->GetShape()->GetChildCount(); ++j)
      if (b2TestOverlap(self->GetShape(), child, other->GetShape(), j, self->GetBody()->GetTransform(),
                        other->GetBody()->GetTransform())) {
        // Stored with the lower address first, so two kinematic bodies that find each other
        // produce the same pair. One overlapping child is enough for the fixture.
        found->emplace_back(self < other ? self : other, self < other ? other : self);
        break;
      }
    return true;
  }
};
}  // namespace

// Fills the body's own list of partners, which stays in use for later steps until a new search is
// due. The same pair may appear more than once when a shape has several children; the caller
// filters that out.
void PhysicsSystem::_SearchTriggerPartners(Rigidbody2D* rb) {
  b2Body* body = rb->_body;
  auto& found = rb->_triggerSearch.found;
  found.clear();
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      KinematicQuery q;
      q.sys = this;
      q.self = f;
      q.child = i;
      q.found = &found;
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
      _world->QueryAABB(&q, box);
    }
  }
}

// A kinematic body searches the tree again only when it moved, when another kinematic body
// moved near it, or when anything else that decides such pairs changed; otherwise last
// step's partners stand. Those are all still paired, so only searches can begin a contact,
// and they run in body order as before: contacts begin in the same order as with a search
// of every body every step.
void PhysicsSystem::_UpdateKinematicTriggers() {
  constexpr float kMargin = 0.1f;  // overlap tests accept shapes a hair apart
  _manualNow.clear();
  _manualScratch.clear();
  _movedBoxes.clear();
  const bool all = _pairEpoch != _pairEpochSearched;
  _pairEpochSearched = _pairEpoch;
  auto kinematic = [](const Rigidbody2D* rb) {
    return rb->_body->GetType() == b2_kinematicBody && rb->_body->IsEnabled();
  };
  for (Rigidbody2D* rb : _bodies) {
    if (!kinematic(rb)) {
      // A body that stops being kinematic or is disabled adds no pairs below, so its contacts end
      // unless another body still finds them. If it comes back it counts as moved and is searched
      // afresh.
      rb->_triggerSearch.valid = false;
      continue;
    }
    auto& s = rb->_triggerSearch;
    const b2Transform& xf = rb->_body->GetTransform();
    const float pose[4] = {xf.p.x, xf.p.y, xf.q.s, xf.q.c};
    s.moved = !s.valid || !std::equal(pose, pose + 4, s.pose);
    if (!s.moved && !all) continue;
    // Both the old and the new box are noted. When a trigger moves from x = 0 to x = 5, a resting
    // neighbour at 0 must search again to lose it, and one at 5 to find it.
    if (s.valid) _movedBoxes.push_back({s.boxMin, s.boxMax});
    std::copy(pose, pose + 4, s.pose);
    // Starting from the body's origin gives a valid box even when there are no fixtures.
    b2AABB box{{xf.p.x, xf.p.y}, {xf.p.x, xf.p.y}};
    for (b2Fixture* f = rb->_body->GetFixtureList(); f; f = f->GetNext())
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        b2AABB part;
        f->GetShape()->ComputeAABB(&part, xf, i);
        box.Combine(part);
      }
    s.boxMin = {box.lowerBound.x - kMargin, box.lowerBound.y - kMargin};
    s.boxMax = {box.upperBound.x + kMargin, box.upperBound.y + kMargin};
    _movedBoxes.push_back({s.boxMin, s.boxMax});
  }
  auto nearMoved = [this](const Rigidbody2D::TriggerSearch& s) {
    for (const Box& b : _movedBoxes)
      if (b.min.x <= s.boxMax.x && s.boxMin.x <= b.max.x && b.min.y <= s.boxMax.y && s.boxMin.y <= b.max.y)
        return true;
    return false;
  };
  for (Rigidbody2D* rb : _bodies) {
    if (!kinematic(rb)) continue;
    auto& s = rb->_triggerSearch;
    if (all || s.moved || !s.valid || nearMoved(s)) {
      _SearchTriggerPartners(rb);
      s.valid = true;
    }
    // The set removes duplicates while the vector keeps the order of discovery, in which new
    // contacts then begin.
    for (auto& [a, b] : s.found)
      if (_manualScratch.insert(FixturePair{a, b}).second) _manualNow.push_back(FixturePair{a, b});
  }
  // Begins come before ends on purpose: if two colliders swap one touching fixture for another,
  // the count goes from 1 to 2 and back to 1, so the first-touch data is kept.
  for (const FixturePair& p : _manualNow)
    if (!_manualPrev.count(p)) _BeginContact(p.a, p.b, nullptr);
  for (const FixturePair& p : _manualPrev)
    if (!_manualScratch.count(p)) _EndContact(p.a, p.b);
  // The set just built becomes the previous one; the old set is cleared at the next call.
  _manualPrev.swap(_manualScratch);
}

// ------------------------------------------------------------------------------ dispatch

bool PhysicsSystem::_WantsStay(const Collider2D* c, bool trigger) const {
  uint32_t hook = trigger ? kHookTriggerStay : kHookCollisionStay;
  GameObject* g = c->gameObject();
  if (g->componentHooks() & hook) return true;
  return c->_owner && c->_owner->gameObject() != g && (c->_owner->gameObject()->componentHooks() & hook);
}

// Turns pair records into events, removes finished pairs and then calls the handlers. The list is
// complete and the records are tidy before the first handler runs, so handlers may remove
// colliders.
void PhysicsSystem::AfterPhysicsStep() {
  _events.clear();
  for (Event& e : _pending) _events.push_back(std::move(e));
  _pending.clear();
  bool anyDead = false;
  for (Pair& p : _pairs) {
    if (p.dead) {
      anyDead = true;
      continue;
    }
    // A collider destroyed outright gets no exit event, since there is nothing left to pass to a
    // handler.
    if (!p.a || !p.b) {
      p.dead = true;
      anyDead = true;
      _Unpartner(p);
      _pairIndex.erase(PairKey{p.ra, p.rb});
      continue;
    }
    auto push = [&](Event::Kind k) {
      Event e;
      e.kind = k;
      e.trigger = p.trigger;
      e.a = p.a;
      e.b = p.b;
      e.pointCount = p.pointCount;
      e.points[0] = p.points[0];
      e.points[1] = p.points[1];
      e.normal = p.normal;
      e.va = p.va;
      e.vb = p.vb;
      _events.push_back(std::move(e));
    };
    // A touch that began and ended since the last dispatch has count 0 but began set. It gets its
    // enter here and its exit a few lines below, in the same pass.
    if (!p.reported && (p.count > 0 || p.began)) {
      push(Event::Kind::Enter);
      p.reported = true;
    } else if (p.reported && p.count > 0 && (_WantsStay(p.ra, p.trigger) || _WantsStay(p.rb, p.trigger))) {
      push(Event::Kind::Stay);
    }
    p.began = false;
    if (p.count == 0) {
      if (p.reported) push(Event::Kind::Exit);
      p.dead = true;
      anyDead = true;
      _Unpartner(p);
      _pairIndex.erase(PairKey{p.ra, p.rb});
    }
  }
  if (anyDead) {
    // Pairs before the first dead one keep their places, and so their index entries.
    auto first = std::find_if(_pairs.begin(), _pairs.end(), [](const Pair& p) { return p.dead; });
    const size_t from = static_cast<size_t>(first - _pairs.begin());
    _pairs.erase(std::remove_if(first, _pairs.end(), [](const Pair& p) { return p.dead; }), _pairs.end());
    // With pairs 0 live, 1 dead and 2 live, from is 1 and the last pair moves to slot 1, so its
    // index entry changes from 2 to 1.
    for (size_t i = from; i < _pairs.size(); ++i) _pairIndex[PairKey{_pairs[i].ra, _pairs[i].rb}] = static_cast<uint32_t>(i);
  }
  // Exits caused by handlers go to _pending rather than this list, and are delivered at the next
  // dispatch.
  for (size_t i = 0; i < _events.size(); ++i) _Dispatch(_events[i]);
  _events.clear();
}

// Tells both sides of an event, a first, with the data turned to the view of the side being told.
void PhysicsSystem::_Dispatch(const Event& e) {
  for (int side = 0; side < 2; ++side) {
    Collider2D* self = side == 0 ? e.a.Get() : e.b.Get();
    Collider2D* other = side == 0 ? e.b.Get() : e.a.Get();
    if (!self || !other) return;
    Collision2D col;
    if (!e.trigger) {
      col.collider = other;
      col.otherCollider = self;
      col.rigidbody = other->attachedRigidbody();
      col.otherRigidbody = self->attachedRigidbody();
      Vec2 towardsSelf = side == 0 ? -e.normal : e.normal;
      col.normal = towardsSelf;
      // The other side's velocity minus one's own. For a box falling at (0, -5) onto a still
      // floor, the box reads (0, 5), and its normal points up towards it.
      col.relativeVelocity = side == 0 ? e.vb - e.va : e.va - e.vb;
      col.contactCount = e.pointCount;
      for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], towardsSelf};
    }
    GameObject* objects[2] = {self->gameObject(), nullptr};
    // When the body sits on another object, such as a parent, that object's components are told as
    // well.
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
    uint32_t stayHook = e.trigger ? kHookTriggerStay : kHookCollisionStay;
    for (GameObject* go : objects) {
      if (!go || !go->activeInHierarchy() || go->isPendingDestroy()) continue;
      _recipients.clear();
      // Handlers may add or destroy components, so the loop runs over a copy made of Refs instead
      // of the live list.
      for (auto& comp : go->components()) _recipients.emplace_back(comp.get());
      Ref<GameObject> goRef(go);
      for (size_t i = 0; i < _recipients.size(); ++i) {
        Component* c = _recipients[i].Get();
        // Checked again before each call, because an earlier handler may have switched off or
        // destroyed the object. goRef must be tested before go is dereferenced.
        if (!c || !goRef || !go->activeInHierarchy() || go->isPendingDestroy()) continue;
        if (!e.b || !e.a) return;  // a handler destroyed one side outright
        // _WantsStay shows that someone listens, not who, so components without the hook are left
        // out here.
        if (e.kind == Event::Kind::Stay && !(c->hooks() & stayHook)) continue;
        if (e.trigger) {
          switch (e.kind) {
            case Event::Kind::Enter: c->OnTriggerEnter2D(other); break;
            case Event::Kind::Stay: c->OnTriggerStay2D(other); break;
            case Event::Kind::Exit: c->OnTriggerExit2D(other); break;
          }
        } else {
          switch (e.kind) {
            case Event::Kind::Enter: c->OnCollisionEnter2D(col); break;
            case Event::Kind::Stay: c->OnCollisionStay2D(col); break;
            case Event::Kind::Exit: c->OnCollisionExit2D(col); break;
          }
        }
      }
    }
  }
}

}  // namespace engine
