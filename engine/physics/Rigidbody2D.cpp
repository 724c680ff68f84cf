/*
 * Carries a component's settings and motion calls to the Box2D body that the physics system
 * attaches to it. Enabling registers the component with the current system, and disabling or
 * destruction takes it out again. Setters store a public field and then push parameters, which
 * compares each field with the value last sent and touches Box2D only on a difference. Motion
 * calls go straight to the body, and without one they are remembered, applied to the transform
 * alone or dropped.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (_system) _system->_RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
  _system = PhysicsSystem::Current();
  if (_system) _system->_AddBody(this);
}

void Rigidbody2D::OnDisable() {
  if (_system) _system->_RemoveBody(this);
  // Clearing this keeps the destructor from removing the same body a second time.
  _system = nullptr;
}

void Rigidbody2D::_PushParameters() {
  if (!_body) return;
  if (_pushedType != bodyType || _body->GetType() != ToBox2D(bodyType)) {
    _pushedType = bodyType;
    _body->SetType(ToBox2D(bodyType));
    // Box2D recomputes a body's mass from its fixtures when the type changes, so forgetting the
    // pushed mass forces the mass step below to run again.
    _pushedMass = -1;
    if (_system && _body->GetFixtureList()) _system->_PairsMayChange();
  }
  if (_pushedDrag != linearDrag) _body->SetLinearDamping(_pushedDrag = linearDrag);
  if (_pushedAngularDrag != angularDrag) _body->SetAngularDamping(_pushedAngularDrag = angularDrag);
  if (_pushedGravity != gravityScale) {
    _body->SetGravityScale(_pushedGravity = gravityScale);
    // A sleeping body is not integrated, so without waking it a new gravity scale would have no
    // visible effect.
    _body->SetAwake(true);
  }
  if (_pushedFreeze != freezeRotation || _body->IsFixedRotation() != freezeRotation)
    _body->SetFixedRotation(_pushedFreeze = freezeRotation);
  if (_pushedMass != mass) {
    _pushedMass = mass;
    if (_system) _system->_ApplyMass(this);
  }
}

Vec2 Rigidbody2D::velocity() const {
  if (!_body) return _pendingVelocity;
  const b2Vec2& v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
  // Stored even when a body exists; velocity() falls back to it once there is none.
  _pendingVelocity = v;
  if (_body) _body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return _body ? _body->GetAngularVelocity() * mathf::kRad2Deg : 0; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (_body && std::isfinite(degreesPerSecond)) _body->SetAngularVelocity(degreesPerSecond * mathf::kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  if (!_body || !std::isfinite(f.x) || !std::isfinite(f.y)) return;
  // An impulse changes velocity at once (4 on mass 2 adds 2 units per second), while a force
  // accumulates until the next step. Both wake the body.
  if (mode == ForceMode2D::Impulse)
    _body->ApplyLinearImpulseToCenter({f.x, f.y}, true);
  else
    _body->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_body || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::Impulse)
    _body->ApplyAngularImpulse(torque, true);
  else
    _body->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::position() const {
  if (!_body) return transform().position().xy();
  const b2Vec2& p = _body->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::MovePosition(Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  Vec3 cur = transform().position();
  transform().SetPosition({p.x, p.y, cur.z});
  if (_body) {
    _body->SetTransform({p.x, p.y}, _body->GetAngle());
    _body->SetAwake(true);
    if (_system && bodyType == RigidbodyType2D::Static) _system->_PairsMayChange();
    // Recording the new pose keeps this move from looking like a separate transform teleport
    // later.
    _lastPosition = transform().position().xy();
  }
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale = s;
  _PushParameters();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  bodyType = t;
  _PushParameters();
}

void Rigidbody2D::SetMass(float m) {
  mass = m;
  _PushParameters();
}

void Rigidbody2D::SetLinearDrag(float d) {
  linearDrag = d;
  _PushParameters();
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation = on;
  _PushParameters();
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

}  // namespace engine
