/*
 * Wraps sound, push and overlap calls so that gameplay code can skip its own checks for an absent
 * clip, audio manager or body.
 */
#include "game/economy/EconomyServices.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioManager.h"

namespace game::economy {

void PlaySfx(const engine::AudioClipHandle& clip) {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySfx(clip);
}

// The integer draw leaves out its upper bound, so 1 cannot come up.
float DrawSide(engine::Random& random) { return random.Range(-1, 1) < 0 ? -1.f : 1.f; }

bool Push(engine::GameObject* go, engine::Vec2 impulse) {
  auto* rb = go ? go->GetComponent<engine::Rigidbody2D>() : nullptr;
  // False also covers a null object, so the result of a failed Instantiate can be passed straight
  // in.
  if (!rb) return false;
  rb->AddForce(impulse, engine::ForceMode2D::Impulse);
  return true;
}

bool Touches(engine::Vec2 point, float radius, LayerMask mask) {
  return engine::Physics2D::OverlapCircle(point, radius, mask.value) != nullptr;
}

}  // namespace game::economy
