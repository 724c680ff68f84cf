/*
 * Emits, moves, lands and draws particles held in one vector. Update passes the frame time to
 * Simulate, which emits what is due, integrates, reports landings through _Land, drops expired
 * particles and may then destroy the object. Positions are stored in world space or relative to
 * the object, depending on worldSpace, so the code that reads them adds the object's position in
 * the second case. Stopping ends only timed emission; particles already out live on unless
 * cleared.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

template <>
struct FieldCodec<ParticleBurst> {
  static bool Read(ParticleBurst& out, const Json& j, FieldContext&, std::string* err) {
    if (!j.is_object() || !j.contains("count") || !j["count"].is_number_integer()) {
      *err = "a burst is {\"time\": seconds, \"count\": n}";
      return false;
    }
    out.time = j.value("time", 0.f);
    out.count = j["count"].get<int>();
    return true;
  }
  static Json Write(const ParticleBurst& b) { return {{"time", b.time}, {"count", b.count}}; }
};

Vec2 ParticleSystem::_Origin() const { return worldSpace ? transform().position().xy() : Vec2{}; }

void ParticleSystem::OnEnable() {
  // _started stays set after the first Play, so enabling the component again does not restart the
  // effect.
  if (playOnAwake && !_started) Play();
}

void ParticleSystem::Play() {
  _playing = _started = true;
  _time = 0;
  // Bursts due at 0 must be emitted here: Simulate takes only times strictly after the step's
  // start, so its first step would pass them over.
  _emitDebt = 0;
  // Bursts at time 0 come out at once.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  if (clear) _particles.clear();
}

void ParticleSystem::Emit(int count) {
  // The generator belongs to the runtime, so changing the number or order of draws below alters
  // what later draws from it return.
  Random& rnd = gameObject()->runtime().random;
  // The two flips cancel out: flipX on an object that is itself mirrored emits unmirrored.
  bool mirrored = flipX != transform().IsMirroredX();
  Vec2 origin = _Origin();
  // Once maxParticles are alive the rest of the count is dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    Particle p;
    float angle = (direction + rnd.Range(-spread * 0.5f, spread * 0.5f)) * mathf::kDeg2Rad;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    if (mirrored) dir.x = -dir.x;
    // The square root spreads particles evenly over the disc's area. A draw of 0.25 lands at half
    // the radius, the circle that holds a quarter of the area.
    float r = radius > 0 ? radius * std::sqrt(rnd.Value()) : 0;
    float a = rnd.Range(0.f, 2 * mathf::kPi);
    p.pos = origin + Vec2{std::cos(a) * r, std::sin(a) * r};
    p.vel = dir * rnd.Range(speed.x, speed.y);
    // The floor keeps life above zero, since Draw divides age by it.
    p.life = std::max(1e-3f, rnd.Range(lifetime.x, lifetime.y));
    p.size = rnd.Range(size.x, size.y);
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (_playing) {
    float before = _time;
    _time += dt;
    // Carries the fraction of a particle between steps. At rate 25 and dt 0.1 the debt is 2.5: two
    // come out, 0.5 remains, and the next step reaches 3.
    _emitDebt += rateOverTime * dt;
    int n = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(n);
    Emit(n);
    for (const ParticleBurst& b : bursts)
      if (b.time > before && b.time <= _time) Emit(b.count);
    if (_time >= duration) {
      if (loop) {
        _time = std::fmod(_time, std::max(1e-3f, duration));
      } else {
        _playing = false;
      }
    }
  }
  for (Particle& p : _particles) {
    // Velocity changes before position, so this step's gravity already affects the move. Particles
    // emitted above also move and age by the full dt.
    p.vel.y -= gravity * dt;
    p.pos += p.vel * dt;
    p.age += dt;
  }
  // Must run before the erase, because landings are found among the particles whose life has just
  // ended.
  _Land();
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
  // _started spares a system that has never played, which would otherwise count as finished.
  if (destroyOnFinish && _started && !isAlive()) gameObject()->runtime().Destroy(gameObject());
}

void ParticleSystem::_Land() {
  // Cleared even when no layers are set, so events never outlive the next step.
  _collisions.clear();
  if (collisionLayers.empty()) return;
  uint32_t mask = 0;
  for (const std::string& n : collisionLayers)
    if (int l = Layers::NameToLayer(n); l >= 0) mask |= 1u << l;
  const Vec2 off = worldSpace ? Vec2{} : transform().position().xy();
  std::vector<GameObject*> hitObjects;
  for (const Particle& p : _particles) {
    if (p.age < p.life) continue;
    const Vec2 at = p.pos + off;
    Collider2D* c = Physics2D::OverlapPoint(at, mask);
    if (!c) continue;
    _collisions.push_back({at, p.vel, Ref<GameObject>(c->gameObject())});
    // Three particles landing on one object record three events but lead to one round of
    // callbacks.
    if (std::find(hitObjects.begin(), hitObjects.end(), c->gameObject()) == hitObjects.end())
      hitObjects.push_back(c->gameObject());
  }
  // Listeners are collected up front, so a callback that adds or removes components does not
  // disturb the loop. The references are tested again before each call, as an earlier callback may
  // have destroyed either side.
  std::vector<Ref<Component>> listeners;
  for (auto& comp : gameObject()->components()) listeners.emplace_back(comp.get());
  for (GameObject* other : hitObjects) {
    Ref<GameObject> keep(other);
    for (auto& l : listeners)
      if (Component* comp = l.Get(); comp && keep) comp->OnParticleCollision(keep.Get());
  }
}

int ParticleSystem::GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const {
  int n = 0;
  for (const ParticleCollisionEvent& e : _collisions)
    if (e.other.Get() == other) {
      out.push_back(e);
      ++n;
    }
  return n;
}

void ParticleSystem::Update() { Simulate(gameObject()->runtime().time.deltaTime); }

bool ParticleSystem::GetBounds(WorldRect& out) const {
  if (_particles.empty()) return false;
  Vec2 off = worldSpace ? Vec2{} : transform().position().xy();
  out.min = {1e30f, 1e30f};
  out.max = {-1e30f, -1e30f};
  for (const Particle& p : _particles) {
    // Size runs between 1 and endSize times p.size, so the larger end covers the whole life. A
    // size of 0.2 with endSize 3 gives a half extent of 0.3.
    float h = p.size * std::max(1.f, endSize) * 0.5f;
    out.min = {std::min(out.min.x, p.pos.x + off.x - h), std::min(out.min.y, p.pos.y + off.y - h)};
    out.max = {std::max(out.max.x, p.pos.x + off.x + h), std::max(out.max.y, p.pos.y + off.y + h)};
  }
  return true;
}

void ParticleSystem::Draw(RenderContext& ctx) {
  const std::shared_ptr<Texture>& tex = sprite ? sprite->texture : Texture::White();
  SDL_Texture* t = tex->Get(ctx.device);
  if (!t) return;
  SDL_Rect src = sprite ? sprite->rect : SDL_Rect{0, 0, tex->width(), tex->height()};
  Vec2 off = worldSpace ? Vec2{} : transform().position().xy();
  Color tint = sharedMaterial()->tint();
  for (const Particle& p : _particles) {
    // Stays below 1 after a step, as Simulate erases particles that reach their life.
    float k = p.age / p.life;
    Color c = Color::Lerp(startColor, endColor, k);
    float s = p.size * mathf::Lerp(1, endSize, k) * ctx.pixelsPerUnit;
    SDL_FPoint at = ctx.WorldToPixel(p.pos + off);
    SDL_FRect dst{at.x - s / 2, at.y - s / 2, s, s};
    // Colour and alpha modulation are state on the texture, so they are set again before each
    // copy, and the last particle's values remain afterwards.
    SDL_SetTextureColorMod(t, ToByte(c.r * tint.r), ToByte(c.g * tint.g), ToByte(c.b * tint.b));
    SDL_SetTextureAlphaMod(t, ToByte(c.a * tint.a));
    SDL_RenderCopyF(ctx.device.renderer, t, &src, &dst);
  }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem, "ParticleSystem",
  using P = engine::ParticleSystem;
  r.Field("duration", &P::duration);
  r.Field("loop", &P::loop);
  r.Field("playOnAwake", &P::playOnAwake);
  r.Field("destroyOnFinish", &P::destroyOnFinish);
  r.Field("rateOverTime", &P::rateOverTime);
  r.Field("bursts", &P::bursts);
  r.Field("lifetime", &P::lifetime);
  r.Field("speed", &P::speed);
  r.Field("size", &P::size);
  r.Field("endSize", &P::endSize);
  r.Field("startColor", &P::startColor);
  r.Field("endColor", &P::endColor);
  r.Field("gravity", &P::gravity);
  r.Field("direction", &P::direction);
  r.Field("spread", &P::spread);
  r.Field("radius", &P::radius);
  r.Field("flipX", &P::flipX);
  r.Field("worldSpace", &P::worldSpace);
  r.Field("maxParticles", &P::maxParticles);
  r.Field("sprite", &P::sprite);
  r.Field("collisionLayers", &P::collisionLayers);
  r.Field("sortingLayerName", &P::sortingLayerName);
  r.Field("sortingOrder", &P::sortingOrder);)
