#pragma once
// A small particle emitter for dust, dash trails, sparks and blood: continuous emission at a
// rate and timed bursts, random lifetime / speed / size within ranges, gravity, colour and
// size over each particle's life, drawn as a sprite or a plain square. Draws come from the
// engine's seeded generator, so a replay shows the same particles.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds after Play
  int count = 10;
};

// Where a particle landed, and on what.
struct ParticleCollisionEvent {
  Vec2 intersection;
  Vec2 velocity;
  Ref<GameObject> other;
};

class ParticleSystem : public Renderer {
  ENGINE_CLASS(ParticleSystem)
 public:
  float duration = 1;
  bool loop = true;
  bool playOnAwake = true;
  bool destroyOnFinish = false;  // a non-looping system removes its object when all are gone
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  Vec2 lifetime{0.5f, 1};  // min, max seconds
  Vec2 speed{1, 2};        // world units per second
  Vec2 size{0.1f, 0.2f};   // world units
  float endSize = 1;       // size multiplier at the end of life
  Color startColor = Color::White();
  Color endColor = Color::White();
  float gravity = 0;       // world units per second squared, downwards
  float direction = 90;    // degrees, 0 = right, counter-clockwise
  float spread = 360;      // full cone angle, degrees
  float radius = 0;        // emission disc
  bool flipX = false;      // mirror the emission (also mirrored with the object)
  bool worldSpace = true;  // particles stay where emitted when the object moves
  int maxParticles = 1000;
  SpriteHandle sprite;
  // Landing: a particle that ends its life over a collider on one of these layers (names) is
  // reported, and the components of this object get OnParticleCollision once per collider's
  // object in the step. Empty: particles land on nothing.
  std::vector<std::string> collisionLayers;

  void Play();
  void Stop(bool clear = false);
  void Clear() { _particles.clear(); }
  void Emit(int count);
  bool isPlaying() const { return _playing; }
  bool isAlive() const { return _playing || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  // The landings of the last step on `other`'s colliders, appended to out; returns how many.
  int GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const;

  // Advances by dt seconds; Update calls it with the frame time.
  void Simulate(float dt);
  void Update() override;
  void OnEnable() override;

  bool GetBounds(WorldRect& out) const override;
  void Draw(RenderContext& ctx) override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, size = 0.1f;
  };
  Vec2 _Origin() const;
  void _Land();
  std::vector<ParticleCollisionEvent> _collisions;
  std::vector<Particle> _particles;
  bool _playing = false;
  bool _started = false;
  float _time = 0, _emitDebt = 0;
};

}  // namespace engine
