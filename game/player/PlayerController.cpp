/*
 * Drives the hero frame by frame. Update first draws any fall in progress, then, while the hero is
 * placed, alive and in play, runs its handlers in a fixed order: fall check, input, movement,
 * attack, facing and dash. Longer actions are timed sequences started by those handlers, and
 * shared flags such as canMove, isAttacking, isFalling and takingDamage keep the two from working
 * against each other. A scene load clears positionated, which shuts the handlers off until
 * UpdatePosition has put the hero in his new place and saved his progress.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "game/camera/CameraController.h"
#include "game/economy/DragonRepository.h"
#include "game/flow/SceneHelper.h"
#include "game/levels/keys/KeyRepository.h"
#include "game/flow/Tags.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/JoysticksUIController.h"
#include "game/player/PlayerServices.h"
#include "game/player/PrincessController.h"

namespace game {

namespace {
engine::Ref<PlayerController>& Cache() {
  static engine::Ref<PlayerController> cache;
  return cache;
}
PlayerController::PortalLookup& Portal() {
  static PlayerController::PortalLookup lookup;
  return lookup;
}
constexpr float kDeadZone = 0.25f;
// The fall's two waits; the hero has shrunk and faded into the hole by their end.
constexpr float kFallSeconds = 1.0f;
constexpr float kFallSmallest = 0.3f;
}  // namespace

PlayerController* PlayerController::instance() { return engine::SingletonAccess(Cache(), {.surviveLoads = true}); }

void PlayerController::SetCurrentPortalLookup(PortalLookup lookup) { Portal() = std::move(lookup); }

engine::Vec2 PlayerController::_Velocity() const { return _rigidbody2d ? _rigidbody2d->velocity() : engine::Vec2{}; }

void PlayerController::_SetVelocity(engine::Vec2 v) {
  if (_rigidbody2d) _rigidbody2d->SetVelocity(v);
}

void PlayerController::_Play(AnimationId id) {
  if (animatorController) animatorController->PlayAnimation(id);
}

// The effect objects carry an animator (its "Start" / "End" states when it has them) and
// usually a particle emitter, which the same two words start and stop.
void PlayerController::_PlayEffect(engine::Animator* animator, const char* state) {
  if (!animator) return;
  if (animator->HasState(state)) animator->Play(state);
  if (auto* particles = animator->GetComponent<engine::ParticleSystem>()) {
    if (std::string_view(state) == "Start") particles->Play();
    else particles->Stop();
  }
}

void PlayerController::_PlayRandom(const std::vector<engine::AudioClipHandle>& clips) {
  hero::PlayRandom(clips, gameObject()->runtime().random);
}

void PlayerController::Awake() {
  canUseDash = true;
  positionated = true;
  if (dashAnimator) dashSystem = dashAnimator->GetComponent<engine::ParticleSystem>();

  try {
    health = SaveSystem::LoadHealth();
    heroLevel = SaveSystem::LoadHeroLevel();
    xpPoints = SaveSystem::LoadHeroXpPoints();
  } catch (const std::exception& e) {
    engine::Log::Error("PlayerController: the hero's saved state cannot be read: ", e.what());
  }
  if (HUD* hud = hero::Hud()) {
    hud->UpdateHeroLevel(heroLevel);
    hud->UpdateHearts(health);
  }
  canApplyForceOnDamage = true;

  // A duplicate hero gets this far too: it has loaded its own stats and refreshed the HUD, and now
  // asks for its destruction and leaves before touching the cache, the coins or the key.
  PlayerController* found = instance();
  if (found && found != this) {
    gameObject()->runtime().Destroy(gameObject());
    return;
  }
  Cache() = this;
  gameObject()->runtime().DontDestroyOnLoad(gameObject());
  _registered = true;

  try {
    SetGold(SaveSystem::LoadCoins());
    GameManager* gm = hero::Manager();
    if (gm && gm->hasMuchMoney) {
      SetGold(30000);
      SaveSystem::SaveCoins(gold());
      SetGold(SaveSystem::LoadCoins());
    }
  } catch (const std::exception& e) {
    engine::Log::Error("PlayerController: the saved coins cannot be read: ", e.what());
  }

  // The carried key's HUD icon follows the save from the hero's first frame.
  if (KeyRepository* keys = KeyRepository::instance()) keys->LoadCurrentKey();
  targetPosition = transform().position().xy();
  if (DragonRepository* dragons = DragonRepository::instance()) dragons->BornDragon();
  // Where the hero starts is safe until he has stood on a safer spot: a fall before that
  // must not put him back at the world's origin.
  lastGroundPosition = targetPosition;
  if (swordNumber() > 0 && fireSword) fireSword->SetActive(true);
  _rigidbody2d = GetComponent<engine::Rigidbody2D>();
  // Read before a dash or death can switch the layer to kDefaultLayer; _Dash and RestartGameObject
  // restore the layer from it.
  originalLayer = gameObject()->layer();
}

void PlayerController::OnDestroy() {
  if (_registered && Cache().Get() == this) Cache().Reset();
}

void PlayerController::Update() {
  // Stands outside the state check below, so that a falling hero keeps shrinking, and gets his
  // full size back, even when the state is no longer InGame.
  _ShowFall();
  const GameState state = hero::State();
  if (positionated && !died && state == GameState::InGame) {
    // The fall check goes first because a fall starting this frame must suppress input, movement
    // and the safe-spot update. Input is read before the handlers that use it.
    HandleFall();
    if (!isFalling) {
      HandleControls();
      HandleMovement();
      HandleAttack();
      HandleLookAt();
      HandleDash();
      if (_IsSafeSpot()) lastGroundPosition = transform().position().xy();
    }
  }
  if (state == GameState::InStore) {
    _SetVelocity({});
    _Play(AnimationId::Idle);
  }
  if (state == GameState::Loading) _HandleLoadingWalk();
}

// Floor under both pre-fall probes, and no awake enemy within reach.
bool PlayerController::_IsSafeSpot() const {
  // A probe that is not set makes the spot count as unsafe, so lastGroundPosition then stays where
  // Awake or UpdatePosition put it.
  if (!preFallChecker2 || !preFallChecker2->isTouching() || !preFallChecker1 || !preFallChecker1->isTouching())
    return false;
  std::array<engine::Collider2D*, 32> found{};
  const int n = engine::Physics2D::OverlapCircleAll(transform().position().xy(), safeSpotEnemyClearance, found,
                                                    engine::Layers::GetMask({"Enemy"}));
  for (int i = 0; i < n; ++i)
    if (found[i] && found[i]->gameObject()->CompareTag(Tags::Enemy)) return false;
  return true;
}

void PlayerController::_HandleLoadingWalk() {
  engine::GameObject* portal = Portal() ? Portal()() : nullptr;
  if (!portal) return;
  // Speed is three times the distance: 2 units away gives 6 units per second, so the hero slows
  // down as he nears the door.
  _SetVelocity((portal->transform().position().xy() - transform().position().xy()) * 3.f);
  _Play(AnimationId::Run);
}

void PlayerController::HandleControls() {
  engine::Input* input = engine::Input::Current();
  GameManager* gm = hero::Manager();
  if (gm && gm->platformId == PlatformId::Android) {
    JoysticksUIController::instance();
    movementDirection = input ? input->GetAxis2D("Joystick") : engine::Vec2{};
    if (movementDirection.Length() <= kDeadZone) movementDirection = {};
    attackPressed = input && input->GetButtonDown("Attack");
    dashPressed = input && input->GetButtonDown("Dash");
  } else {
    movementDirection = input ? engine::Vec2{input->GetAxis("Horizontal"), input->GetAxis("Vertical")} : engine::Vec2{};
    attackPressed = input && input->GetButtonDown("Fire1");
    dashPressed = input && input->GetButtonDown("Fire2");
    // A desktop build on a touch screen (the browser on a phone) steers with the on-screen
    // controls too; the keys keep the upper hand while they are pressed.
    if (input && input->touchEnabled()) {
      const engine::Vec2 stick = input->GetAxis2D("Joystick");
      if (movementDirection == engine::Vec2{} && stick.Length() > kDeadZone) movementDirection = stick;
      attackPressed = attackPressed || input->GetButtonDown("Attack");
      dashPressed = dashPressed || input->GetButtonDown("Dash");
    }
  }
  // Fire1 fires the held power-up in place of the sword.
  usePowerUpPressed = attackPressed && powerUpHolderController && powerUpHolderController->HasPowerUp();
  // Each axis keeps its own last non-zero value: walking right and then straight up leaves x
  // positive, so HandleLookAt keeps him facing right. The dash direction remembers the last whole
  // vector instead.
  if (movementDirection.x != 0) movementDirectionNonZero.x = movementDirection.x;
  if (movementDirection.y != 0) movementDirectionNonZero.y = movementDirection.y;
  if (movementDirection != engine::Vec2{}) dashDirectionNonZero = movementDirection;
}

void PlayerController::HandleMovement() {
  if (!canMove) return;
  if (isAttacking) {
    targetVelocity = {};
    _SetVelocity(engine::mathf::SmoothDamp(_Velocity(), engine::Vec2{}, targetVel, 0.04f,
                                           gameObject()->runtime().time.deltaTime));
  } else {
    // Normalizing gives the same speed in every direction and for any stick tilt past the dead
    // zone: input (1, 1) gives about 2.83 per axis at moveSpeed 4.
    targetVelocity = movementDirection.Normalized() * moveSpeed;
    _SetVelocity(targetVelocity);
  }
  const bool moving = targetVelocity.Length() > 0.1f;
  if (moving && !isRunning) {
    _PlayEffect(darkSmokeAnimator.Get(), "Start");
    isRunning = true;
    isIdle = false;
    stopRuning = false;
  }
  if (moving) {
    _Play(AnimationId::Run);
    return;
  }
  // Runs once per stop. isIdle starts false, so the hero's first still frame also passes through
  // here.
  if (!isIdle) {
    _PlayEffect(darkSmokeAnimator.Get(), "End");
    isRunning = false;
    isIdle = true;
    StopRun();
  }
}

void PlayerController::StopRun() { StartRoutine(_StopRun()); }

// The flags are tested again after the wait because a hit, swing or dash may have begun in those
// 0.22 s, and Idle would overwrite its animation.
engine::Routine PlayerController::_StopRun() {
  stopRuning = true;
  if (!takingDamage && canMove) _Play(AnimationId::StopRun);
  co_await engine::WaitForSeconds(0.22f);
  stopRuning = false;
  if (!takingDamage && canMove) _Play(AnimationId::Idle);
}

// Turning by 180 degrees about Y flips the sprite and also transform().right(), from which the
// knock-back takes its direction. While the remembered x is 0 the rotation is left alone.
void PlayerController::HandleLookAt() {
  if (movementDirectionNonZero.x > 0) transform().SetEulerAngles({0, 0, 0});
  else if (movementDirectionNonZero.x < 0) transform().SetEulerAngles({0, 180, 0});
}

void PlayerController::HandleDash() {
  if (takingDamage || !canUseDash || playerIsRolling || !dashPressed) return;
  hero::PlaySfx(dashSfx);
  lastDirectionRoll = movementDirection;
  CheckDash();
}

void PlayerController::CheckDash() { StartRoutine(_Dash()); }

// With the default dashDuration the dash takes 0.85 s: 0.3 s of rolling, in which hits are
// ignored, 0.2 s of settling, in which falls are still blocked, and 0.35 s before canUseDash
// returns. _dashPhase and _dashPhaseEnds record the progress so that _DashClosing can finish it
// after a hit.
engine::Routine PlayerController::_Dash() {
  engine::Runtime& rt = gameObject()->runtime();
  if (dashSystem) dashSystem->flipX = transform().eulerAngles().y == 180;
  canUseDash = false;
  checkRoll = true;
  canMove = false;
  _PlayEffect(dashAnimator.Get(), "Start");
  isDoingADash = true;
  gameObject()->SetLayer(kDefaultLayer);
  _SetVelocity({});

  engine::Vec2 d = dashDirectionNonZero;
  if (movementDirection.SqrLength() >= 1e-10f) d = movementDirection;
  // Small components are enlarged before normalizing: (1, 0.05) becomes (1, 0.25) and then about
  // (0.97, 0.24). A component of 0 stays 0.
  if (std::fabs(d.x) < 0.1f) d.x *= 5;
  if (std::fabs(d.y) < 0.1f) d.y *= 5;
  d = d.Normalized();
  if (_rigidbody2d) _rigidbody2d->AddForce(d * dashSpeedAttack, engine::ForceMode2D::Impulse);
  playerIsRolling = true;
  _Play(AnimationId::Dash);
  _dashPhase = DashPhase::Moving;
  co_await engine::WaitForSeconds(dashDuration);

  playerIsRolling = false;
  checkRoll = false;
  canMove = true;
  // canMove has to be true by now, since _StopRun skips its animations without it; they take a
  // standing hero out of the dash pose.
  if (!isRunning) StopRun();
  _PlayEffect(dashAnimator.Get(), "End");
  gameObject()->SetLayer(originalLayer);
  _dashPhase = DashPhase::Settling;
  _dashPhaseEnds = rt.time.time + 0.2;
  co_await engine::WaitForSeconds(0.2f);

  isDoingADash = false;
  _dashPhase = DashPhase::CoolingDown;
  _dashPhaseEnds = rt.time.time + 0.35;
  co_await engine::WaitForSeconds(0.35f);

  canUseDash = true;
  _dashPhase = DashPhase::None;
}

// What is left of a dash whose sequence a hit stopped: the fall block lifts and the dash
// comes back at the times the dash would have reached them.
engine::Routine PlayerController::_DashClosing(DashPhase phase, double phaseEnds) {
  engine::Runtime& rt = gameObject()->runtime();
  _dashPhase = phase;
  // An end time already passed gives a wait of 0. A hit 0.05 s into settling leaves 0.15 s to
  // wait, then the full 0.35 s of cooldown.
  auto waitUntil = [&rt](double t) { return engine::WaitForSeconds(static_cast<float>(std::max(0.0, t - rt.time.time))); };
  if (phase == DashPhase::Settling) {
    _dashPhaseEnds = phaseEnds;
    co_await waitUntil(phaseEnds);
    isDoingADash = false;
    _dashPhase = DashPhase::CoolingDown;
    phaseEnds = rt.time.time + 0.35;
    _dashPhaseEnds = phaseEnds;
  }
  co_await waitUntil(phaseEnds);
  canUseDash = true;
  _dashPhase = DashPhase::None;
}

void PlayerController::HandleFall() {
  // A dash carries the hero over a hole, because isDoingADash blocks the fall until the settling
  // ends. Without a ground probe he does not fall at all.
  if (!groundChecker || groundChecker->isTouching() || isFalling || isDoingADash || !positionated) return;
  isFalling = true;
  // The walk stops at the rim: the hero drops where he stepped off instead of gliding on.
  _SetVelocity({});
  if (_rigidbody2d) _rigidbody2d->SetGravityScale(1);
  _fallStartedAt = gameObject()->runtime().time.time;
  _ShowFall();
  FinishFall();
}

void PlayerController::_ShowFall() {
  if (!spriteHolder) return;
  engine::Transform& sprite = spriteHolder->transform();
  if (!isFalling) {
    // Restores the look once and then leaves the sprite alone, so an alpha set later by Hide() is
    // not overwritten.
    if (!_fallShown) return;
    _fallShown = false;
    sprite.SetLocalScale(_spriteScale);
    spriteHolder->color.a = 1;
    return;
  }
  // The scale is taken once per fall; taking it again on a later frame would use the already
  // shrunken sprite as the full size.
  if (!_fallShown) {
    _fallShown = true;
    _spriteScale = sprite.localScale();
  }
  const double elapsed = gameObject()->runtime().time.time - _fallStartedAt;
  // Goes from 1 to 0 over the fall. Half way through it is 0.5, so the scale is 0.3 + 0.7 * 0.5 =
  // 0.65 of the original and the alpha is 0.5.
  const float left = 1.f - std::clamp(static_cast<float>(elapsed) / kFallSeconds, 0.f, 1.f);
  sprite.SetLocalScale(_spriteScale * (kFallSmallest + (1 - kFallSmallest) * left));
  spriteHolder->color.a = left;
}

void PlayerController::FinishFall() { StartRoutine(_Fall()); }

engine::Routine PlayerController::_Fall() {
  _Play(AnimationId::Fall);
  _PlayEffect(darkSmokeAnimator.Get(), "End");
  if (shadowObj) shadowObj->SetActive(false);
  // This wait and the 0.8 s one add up to kFallSeconds; change them together, or the shrinking no
  // longer ends with the fall.
  co_await engine::WaitForSeconds(0.2f);

  if (spriteHolder) spriteHolder->sortingLayerName = SortingLayers::CharactersFalling;
  co_await engine::WaitForSeconds(0.8f);

  // The hit below stops this sequence too; what follows it in this step still runs.
  isFalling = false;
  // isFalling is already false here, which restores the sprite at once and lets TakeDamage accept
  // the hit. A hero still recovering from an earlier hit loses no heart.
  _ShowFall();
  _Play(AnimationId::Idle);
  // Turns off the knock-back for this hit, which would push the hero away from the spot he is put
  // back on; the recovery turns it on again.
  canApplyForceOnDamage = false;
  TakeDamage(1);
  if (spriteHolder) spriteHolder->sortingLayerName = SortingLayers::Characters;
  transform().SetPosition({lastGroundPosition.x, lastGroundPosition.y, 0});
  _SetVelocity({});
  if (_rigidbody2d) _rigidbody2d->SetGravityScale(0);
  if (shadowObj) shadowObj->SetActive(true);
}

engine::RoutineHandle PlayerController::StartUpdatePosition(float x, float y, float rotationY) {
  auto* runner = GetComponent<PlayerPlacement>();
  if (!runner) runner = gameObject()->AddComponent<PlayerPlacement>();
  return runner->StartRoutine(UpdatePosition({x, y}, rotationY));
}

// OnLoadSceneStart has cleared positionated before a scene change, and the last line here reopens
// Update's handlers about 0.1 s after the move.
engine::Routine PlayerController::UpdatePosition(engine::Vec2 position, float rotationY) {
  transform().SetPosition({position.x, position.y, 0});
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(position.x), static_cast<double>(position.y));
  engine::Log::Info("UpdatePosition ", text);
  if (CameraController* cam = CameraController::instace()) cam->UpdatePosition(position);
  _PlayEffect(darkSmokeAnimator.Get(), "End");
  _Play(AnimationId::Idle);
  _SetVelocity({});
  targetPosition = position;
  // The remembered spot belongs to the old place; a fall before the next safe spot must bring the
  // hero back here.
  lastGroundPosition = position;

  // HandleLookAt turns the hero by this value every playable frame, so without it he could face
  // the old way again as soon as play resumes. Exactly 180 means left.
  movementDirectionNonZero.x = rotationY == 180 ? -1.f : 1.f;

  // An exception skips the remaining saves but not the rest of the placement; without the catch
  // positionated would not be set and the hero would stay frozen.
  try {
    SaveSystem::SaveCoins(gold());
    SaveSystem::SaveHeroXpPoints(xpPoints);
    SaveSystem::SavePlayerPosition(position);
    SaveSystem::SaveCurrentScene(SceneHelper::GetCurrentSceneId());
    if (GameManager* gm = hero::Manager()) {
      gm->SaveScore();
      gm->SaveKills();
    }
  } catch (const std::exception& e) {
    engine::Log::Error("PlayerController: the hero's placement was not saved: ", e.what());
  }

  transform().SetEulerAngles({0, rotationY, 0});
  co_await engine::WaitForSeconds(0.1f);
  positionated = true;
}

void PlayerController::UpdatePositionX(float x) {
  _SetVelocity({});
  transform().SetPosition({x, transform().position().y, 0});
}

void PlayerController::Hide() {
  _SetVelocity({});
  if (spriteHolder) spriteHolder->color = {1, 1, 1, 0};
}

void PlayerController::Show() {
  if (spriteHolder) spriteHolder->color = {1, 1, 1, 1};
}

void PlayerController::OnNewSceneLoaded() {
  if (HUD* hud = hero::Hud()) {
    hud->UpdateCoinsText(gold());
    hud->UpdateHearts(health);
  }
}

// Takes the balance from the save in place of the one in memory, so the purchase must be saved
// before this is called.
void PlayerController::OnBuy() {
  try {
    SetGold(SaveSystem::LoadCoins());
  } catch (const std::exception& e) {
    engine::Log::Error("PlayerController: the saved coins cannot be read: ", e.what());
  }
}

void PlayerController::EnterDoor() { StartRoutine(_EnterDoor()); }

engine::Routine PlayerController::_EnterDoor() {
  _SetVelocity({0, _Velocity().y});
  _Play(AnimationId::Idle);
  playerIsEnteringDoor = true;
  if (alphaBlinkEffect) co_await alphaBlinkEffect->_FadeOut();
}

void PlayerController::ExitDoor() { StartRoutine(_ExitDoor()); }

// Control returns and OnExitDoor goes out after the fade-in has finished; without a blink effect
// there is no wait.
engine::Routine PlayerController::_ExitDoor() {
  canMove = false;
  playerIsEnteringDoor = false;
  if (alphaBlinkEffect) co_await alphaBlinkEffect->_FadeIn();
  canMove = true;
  gameObject()->runtime().Broadcast<IPlayerStateReporter>([](IPlayerStateReporter& r) { r.OnExitDoor(); });
}

void PlayerController::Jump() { StartRoutine(_Jump()); }

// A look without motion: the run animation plays for 0.25 s and no velocity is set.
engine::Routine PlayerController::_Jump() {
  isJumping = true;
  _Play(AnimationId::Run);
  co_await engine::WaitForSeconds(0.25f);
  _Play(AnimationId::Idle);
  isJumping = false;
}

void PlayerController::ReportLastPosition(engine::Vec3 lastPosition) {
  gameObject()->runtime().Broadcast<PlayerStateReporter>(
      [lastPosition](PlayerStateReporter& r) { r.OnPlayerLastPosition(lastPosition); });
}

void PlayerController::OnTriggerEnter2D(engine::Collider2D* other) {
  // Outside InGame the touch is ignored, so being carried into the princess during a scene load
  // does not win the game.
  if (!other || hero::State() != GameState::InGame || !other->gameObject()->CompareTag(Tags::Princess)) return;
  if (GameManager* gm = hero::Manager()) gm->WinGame();
  if (PrincessController* princess = PrincessController::instance()) princess->Win();
}

}  // namespace game
