#pragma once
// A Box2D body driven by the object's transform. Colliders on this object and on children
// without a nearer body become its fixtures. Moving the transform directly teleports the
// body; after each step the body's pose is written back to the transform.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
  ENGINE_CLASS(Rigidbody2D)
 public:
  ~Rigidbody2D() override;

  // Template fields; changes made to them take effect at the next physics step, the setters
  // below act at once.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  float gravityScale = 1;
  bool freezeRotation = false;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  Vec2 position() const;
  void MovePosition(Vec2 p);  // teleports now
  void SetGravityScale(float s);
  void SetBodyType(RigidbodyType2D t);
  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void SetKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  void SetMass(float m);
  void SetLinearDrag(float d);
  void SetFreezeRotation(bool on);
  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;

  b2Body* body() const { return _body; }

 private:
  friend class PhysicsSystem;
  void _PushParameters();
  PhysicsSystem* _system = nullptr;
  b2Body* _body = nullptr;
  int _index = -1;
  // What was pushed last, so edits to the public fields are noticed.
  RigidbodyType2D _pushedType = RigidbodyType2D::Dynamic;
  float _pushedMass = -1, _pushedDrag = -1, _pushedAngularDrag = -1, _pushedGravity = -1;
  bool _pushedFreeze = false;
  // The pose written to (or read from) the transform last: a difference means a teleport.
  Vec2 _lastPosition;
  float _lastAngle = 0;
  uint64_t _syncedStamp = 0;  // the transform's change stamp at the last pre-step sync
  Vec2 _pendingVelocity;  // kept while there is no body yet
  // A kinematic body's last search for trigger partners that Box2D does not pair: the pose and
  // box it was made at and what it found, reused while nothing near it moved or changed.
  struct TriggerSearch {
    bool valid = false;
    bool moved = false;
    float pose[4] = {0, 0, 0, 0};  // position, then the rotation's sine and cosine
    Vec2 boxMin, boxMax;
    std::vector<std::pair<b2Fixture*, b2Fixture*>> found;
  };
  TriggerSearch _triggerSearch;
};

}  // namespace engine
