/*
 * Lets a coin be collected by touch or by homing in. LaunchCoin starts a routine that pushes the
 * coin, stops it and at last sets goToPlayer, which lets Update steer it at the hero. The trigger
 * and Update both end in _Consume, and isLaunching holds touches back until the routine is done.
 */
#include "game/economy/Coin.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "game/economy/EconomyServices.h"
#include "game/flow/GameManager.h"
#include "game/flow/Tags.h"
#include "game/player/PlayerController.h"

namespace game {

void Coin::Awake() { _rigidbody2D = GetComponent<engine::Rigidbody2D>(); }

void Coin::LaunchCoin() { StartRoutine(_LaunchCoin()); }

void Coin::_SetColliderEnabled(bool on) {
  if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(on);
}

engine::Routine Coin::_LaunchCoin() {
  engine::Random& random = gameObject()->runtime().random;
  isLaunching = true;
  _SetColliderEnabled(false);
  speed = random.Range(maxSpeed - 3, maxSpeed);

  engine::Rigidbody2D* rb = GetComponent<engine::Rigidbody2D>();
  if (!rb) {
    // Pick-ups are seen from above: an added body must not fall.
    rb = gameObject()->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
  }
  // Awake may have found no body, so the reference is renewed for the steps after the wait and for
  // Update.
  _rigidbody2D = rb;
  const float a = static_cast<float>(random.Range(-1, 1));
  const float f = random.Range(4.f, maxForce);
  const float b = static_cast<float>(random.Range(-1, 1));
  // Both integer draws give -1 or 0, so with f = 6 the impulse is {0, 0}, {-1, 0}, {0, -6} or {-1,
  // -6}.
  rb->AddForce({a, f * b}, engine::ForceMode2D::Impulse);

  co_await engine::WaitForSeconds(random.Range(0.1f, 0.4f));
  // The body is looked up again through the reference because it may have been destroyed during
  // the wait.
  if (engine::Rigidbody2D* body = _rigidbody2D.Get()) {
    body->SetKinematic(true);
    body->SetVelocity({});
  }
  _SetColliderEnabled(true);

  co_await engine::WaitForSeconds(1);
  goToPlayer = true;
  isLaunching = false;
}

void Coin::Update() {
  if (!goToPlayer) return;
  PlayerController* hero = PlayerController::instance();
  if (!hero) return;
  const engine::Vec3 from = transform().position();
  const engine::Vec3 to = hero->transform().position();
  const engine::Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // An offset of (3, 4, 0) has length 5, so at speed 20 the velocity is (12, 16). The length test
  // avoids dividing by zero when coin and hero coincide.
  if (engine::Rigidbody2D* rb = _rigidbody2D.Get(); rb && length > 0)
    rb->SetVelocity({d.x / length * speed, d.y / length * speed});
  if (std::hypot(d.x, d.y) < kTakeDistance) _Consume();
}

void Coin::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other && other->gameObject()->CompareTag(Tags::Player) && !isLaunching) _Consume();
}

void Coin::_Consume() {
  // The trigger and the distance test can both fire before the object is gone; this check makes
  // the coin count once.
  if (gameObject()->isPendingDestroy()) return;
  economy::PlaySfx(coinSfx);
  if (GameManager* gm = GameManager::instance()) gm->GiveCoin();
  // The hero's gold is what is saved and spent, so a coin is his too; its display comes last,
  // so the HUD shows the gold that the next scene and Continue will show.
  if (PlayerController* hero = PlayerController::instance()) hero->GiveGold();
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Coin, "Coin",
  r.Field("coinSfx", &game::Coin::coinSfx);
  r.Field("speed", &game::Coin::speed);
  r.Field("maxSpeed", &game::Coin::maxSpeed);
  r.Field("maxForce", &game::Coin::maxForce);
  r.Field("goToPlayer", &game::Coin::goToPlayer);
  r.Field("isLaunching", &game::Coin::isLaunching);)
