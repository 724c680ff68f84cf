/*
 * Gives a splat its random look and later decides whether it stays. Trigger and collision contacts
 * both lead to _Touched, which starts _Settle, and that removes either the whole object or just
 * its rigid body. Initialize relies on spriteRenderer, so Awake must have run first unless the
 * template sets it.
 */
#include "game/effects/BloodSplat.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void BloodSplat::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
}

void BloodSplat::Initialize(SplatLocation location) {
  engine::Random& random = gameObject()->runtime().random;
  splatLocation = location;
  if (spriteRenderer && !sprites.empty())
    spriteRenderer->sprite = sprites[static_cast<size_t>(random.Range(0, static_cast<int>(sprites.size())))];
  const engine::Vec3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({e.x, e.y, random.Range(-360.f, 360.f)});
  if (location == SplatLocation::Background && spriteRenderer) {
    spriteRenderer->color = backgroundTint;
    spriteRenderer->sortingOrder = 0;
  }
  // The factor multiplies the present scale, so a second Initialize compounds it: 1.5 applied
  // twice gives 2.25.
  const float s = random.Range(minSizeMod, maxSizeMode);
  transform().SetLocalScale(transform().localScale() * s);
}

void BloodSplat::OnTriggerEnter2D(engine::Collider2D* other) { _Touched(other->gameObject()); }

void BloodSplat::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (c.collider) _Touched(c.collider->gameObject());
}

void BloodSplat::_Touched(engine::GameObject* other) {
  if (other->CompareTag("Ground") || other->CompareTag("Spikes")) StartRoutine(_Settle());
}

engine::Routine BloodSplat::_Settle() {
  engine::Random& random = gameObject()->runtime().random;
  // The draw is one of -2, -1, 0 and 1, so about one splat in four takes the shorter wait.
  const bool quick = random.Range(-2, 2) == 1;
  co_await engine::WaitForSeconds(quick ? random.Range(0.f, 0.32f) : random.Range(0.32f, 0.6f));
  // Fetched after the wait because several contacts can each start a _Settle, and an earlier one
  // may have removed the body meanwhile.
  auto* body = GetComponent<engine::Rigidbody2D>();
  if (!body) co_await engine::NextFrame();
  engine::Collider2D* ground =
      engine::Physics2D::OverlapCircle(transform().position().xy(), kGroundProbeRadius, groundMask.value);
  // Spikes start the settling but do not hold a drop: with no "Ground" found within the radius it
  // is removed.
  if (!ground || !ground->gameObject()->CompareTag("Ground")) {
    gameObject()->runtime().Destroy(gameObject());
    co_return;
  }
  if (body) {
    // Without its body the drop is no longer moved by physics; the object and its sprite remain.
    body->SetVelocity({});
    gameObject()->runtime().Destroy(body);
  }
}

}  // namespace game

using game::BloodSplat;
ENGINE_REGISTER_COMPONENT(BloodSplat, "BloodSplat",
  r.Field("backgroundTint", &BloodSplat::backgroundTint);
  r.Field("minSizeMod", &BloodSplat::minSizeMod);
  r.Field("maxSizeMode", &BloodSplat::maxSizeMode);
  r.Field("sprites", &BloodSplat::sprites);
  r.Field("splatLocation", &BloodSplat::splatLocation);
  r.Field("spriteRenderer", &BloodSplat::spriteRenderer);
  r.Field("groundMask", &BloodSplat::groundMask);)
