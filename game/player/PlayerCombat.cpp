// The hero's combat side: attack, power-up use, hits and recovery, death, restart, levels,
// gold and swords.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/flow/Tags.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerServices.h"
#include "game/player/SwordController.h"

namespace game {

void PlayerController::SetGold(int value) {
  if (HUD* hud = hero::Hud()) hud->UpdateCoinsText(value);
  _gold = value;
}

void PlayerController::SetSwordNumber(int value) {
  if (value != _swordNumber)
    if (HUD* hud = hero::Hud()) hud->UpdateSwordsText(value);
  _swordNumber = value;
}

// Runs each playable frame after HandleMovement. A swing or power-up in progress brakes the hero
// here, and presses made meanwhile are dropped, not queued.
void PlayerController::HandleAttack() {
  if (takingDamage || !canAttack) return;
  if (isAttacking)
    _SetVelocity(engine::mathf::SmoothDamp(_Velocity(), engine::Vec2{}, targetVel, 0.22f,
                                           gameObject()->runtime().time.deltaTime));
  // A power-up press is also an attack press, so this test must come first and return; otherwise
  // one press would start both.
  if (usePowerUpPressed && !isAttacking) {
    HandlePowerUp();
    return;
  }
  if (attackPressed && !isAttacking) Attack();
}

void PlayerController::Attack() { StartRoutine(_Attack()); }

// Holds isAttacking and blocks canMove for attackDuration, 0.3 s by default. If a hit stops the
// sequence halfway, its last lines do not run: TakeDamage clears isAttacking and the recovery
// gives canMove back.
engine::Routine PlayerController::_Attack() {
  isAttacking = true;
  if (swordController) swordController->Attack(0.1f, attackDuration);
  GameManager* gm = hero::Manager();
  if (!(gm && gm->isTumboGame)) {
    const int draw = gameObject()->runtime().random.Range(-2, 3);
    if (draw == 1 || draw == 2) _PlayRandom(attackVoiceSfx);
  }
  hero::PlaySfx(attackSfx);
  canMove = false;
  _Play(AnimationId::Attack);
  co_await engine::WaitForSeconds(attackDuration);
  _Play(AnimationId::Idle);
  isAttacking = false;
  canMove = true;
}

void PlayerController::HandlePowerUp() { StartRoutine(_UsePowerUp()); }

// Leaves canMove alone, unlike _Attack, so HandleMovement keeps running and takes its braking
// branch while isAttacking is set.
engine::Routine PlayerController::_UsePowerUp() {
  isAttacking = true;
  _Play(AnimationId::UsePowerUp);
  if (powerUpHolderController) powerUpHolderController->Attack();
  co_await engine::WaitForSeconds(0.3f);
  _Play(AnimationId::Idle);
  isAttacking = false;
}

// An accepted hit costs one heart whatever damagePoints says. Hits during a roll, a fall or the
// recovery window are dropped.
void PlayerController::TakeDamage(int /*damagePoints*/) {
  if (died || playerIsRecovering || playerIsRolling || takingDamage || isFalling) return;
  GameManager* gm = hero::Manager();
  if (gm && gm->isTumboGame) hero::PlaySfx(campanaSfx);
  else _PlayRandom(damageVoiceSfx);

  isAttacking = false;
  playerIsRolling = false;
  // A dash past its movement phase loses its closing steps with the sequence; they are
  // finished below so the hero can fall and dash again.
  const DashPhase cutDash = _dashPhase;
  const double cutDashEnds = _dashPhaseEnds;
  _dashPhase = DashPhase::None;
  // Stops whatever attack, dash or fall sequence the hero is running, so the dash state is copied
  // before it and the recovery is started after it; the other way round the recovery would be
  // stopped too.
  StopAllRoutines();

  health = std::max(0, health - 1);
  if (HUD* hud = hero::Hud()) hud->UpdateHearts(health);

  if (damageFeedbackEffect) damageFeedbackEffect->PlayBlinkDamageEffect();
  RecoverFromDamage();
  if (cutDash == DashPhase::Settling || cutDash == DashPhase::CoolingDown)
    StartRoutine(_DashClosing(cutDash, cutDashEnds));

  if (health <= 0) {
    Die();
    _Play(AnimationId::Die);
  } else {
    _Play(AnimationId::Idle);
    _Play(AnimationId::Hurt);
  }
}

void PlayerController::TakeDamage(int damagePoints, engine::Vec2 /*damagePoint*/) { TakeDamage(damagePoints); }

void PlayerController::RecoverFromDamage() { StartRoutine(_RecoverFromDamage()); }

// Control is gone for about 1.12 s (0.1 + 0.56 + 0.32 + 0.14), then playerIsRecovering keeps
// further hits out for 1.3 s more, about 2.42 s in all.
engine::Routine PlayerController::_RecoverFromDamage() {
  engine::Runtime& rt = gameObject()->runtime();
  canMove = false;
  _Play(AnimationId::Hurt);
  playerIsRecovering = true;
  playerCanLook = false;
  _SetVelocity({});
  takingDamage = true;
  // Knock-back goes against the facing and against the vertical input, with no input counting as
  // up: facing right and standing still gives (-3.3, -3.3). A fall turns it off for its own hit.
  if (canApplyForceOnDamage && _rigidbody2d) {
    const float s = engine::mathf::Sign(transform().right().x);
    const float v = movementDirection.y >= 0 ? 1.f : -1.f;
    _rigidbody2d->AddForce({-3.3f * s, -3.3f * v}, engine::ForceMode2D::Impulse);
  }
  co_await engine::WaitForSeconds(0.1f);

  if (damageFeedbackEffect) damageFeedbackEffect->StopBlinkDamageEffect();
  if (alphaBlinkEffect) alphaBlinkEffect->PlayBlinkEffect();
  canApplyForceOnDamage = true;
  co_await engine::WaitForSeconds(0.56f);

  velTarget = {};
  float elapsed = 0;
  // Bleeds off the remaining speed a share per frame: at 60 frames a second 14 / 60 is about 0.23
  // of it. The cap of 1 keeps a long frame from overshooting into reverse.
  while (elapsed < 0.32f) {
    const float dt = rt.time.deltaTime;
    const engine::Vec2 v = _Velocity();
    _SetVelocity(v + (velTarget - v) * std::min(1.f, 14.f * dt));
    elapsed += dt;
    co_await engine::NextFrame();
  }
  _SetVelocity({});
  co_await engine::WaitForSeconds(0.14f);

  canMove = true;
  playerCanLook = true;
  takingDamage = false;
  co_await engine::WaitForSeconds(1.3f);

  playerIsRecovering = false;
  if (alphaBlinkEffect) alphaBlinkEffect->StopBlinkEffect();
  co_await engine::WaitForSeconds(1.8f);
}

void PlayerController::Die() {
  GameManager* gm = hero::Manager();
  if (gm && gm->IsGodMode()) return;
  died = true;
  gameObject()->SetLayer(kDefaultLayer);
  if (!dieEffect.empty()) gameObject()->runtime().Instantiate(dieEffect, transform().position(), {});
  GameOver();
}

// Unlike Die, it leaves health as it is, refuses while isAttacking, which power-up use also sets,
// and hides the sprite at once; RestartGameObject shows it again.
void PlayerController::ForceDie() {
  if (died || isAttacking) return;
  // God mode is for runs that walk whole levels through their hazards: nothing kills then.
  GameManager* gm = hero::Manager();
  if (gm && gm->IsGodMode()) return;
  died = true;
  gameObject()->SetLayer(kDefaultLayer);
  if (!dieEffect.empty()) gameObject()->runtime().Instantiate(dieEffect, transform().position(), {});
  if (spriteHolder) spriteHolder->gameObject()->SetActive(false);
  GameOver();
}

void PlayerController::GameOver() {
  if (GameManager* gm = hero::Manager()) gm->GameOver();
}

// Restarts with 4 hearts regardless of the save or the field's default of 3; gold, level and
// experience stay as they are.
void PlayerController::RestartGameObject() {
  health = 4;
  died = false;
  gameObject()->SetLayer(originalLayer);
  canUseDash = true;
  isDoingADash = false;
  if (damageFeedbackEffect) damageFeedbackEffect->StopBlinkDamageEffect();
  _Play(AnimationId::Idle);
  // The instant death hid the sprite; the hearts shown must be the restored ones.
  if (spriteHolder) spriteHolder->gameObject()->SetActive(true);
  if (HUD* hud = hero::Hud()) {
    hud->UpdateCoinsText(gold());
    hud->UpdateHearts(health);
  }
}

void PlayerController::GiveXpPoints(int xp) {
  xpPoints += xp;
  // A level needs more than 10 * heroLevel + 10 points: at level 1 a total of 20 is not enough and
  // 21 is. One call raises one level at most, and the surplus is dropped by the reset to 0 below.
  if (xpPoints <= 10 * heroLevel + 10) return;
  heroLevel += 1;
  if (HUD* hud = hero::Hud()) hud->UpdateHeroLevel(heroLevel);
  if (levelUpEffect) {
    levelUpEffect->SetActive(true);
    // An emitter plays by itself only the first time its object is switched on.
    if (auto* particles = levelUpEffect->GetComponent<engine::ParticleSystem>()) particles->Play();
  }
  hero::PlaySfx(levelUpSfx);
  xpPoints = 0;
  try {
    SaveSystem::SaveHeroLevel(heroLevel);
    SaveSystem::SaveHeroXpPoints(0);
  } catch (const std::exception& e) {
    engine::Log::Error("PlayerController: the new hero level was not saved: ", e.what());
  }
}

void PlayerController::GiveSword() {
  SetSwordNumber(swordNumber() + 1);
  if (swordNumber() > 0 && fireSword) fireSword->SetActive(true);
}

}  // namespace game
