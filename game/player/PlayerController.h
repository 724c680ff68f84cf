#pragma once
// PlayerController: the hero. Turns input into motion (walking with a velocity smoothing
// only while attacking, facing by the last horizontal input, the dash, the fall into holes
// and the return to the last safe spot), swings the sword, takes hits with knock-back and a
// recovery window, dies into game over, gathers experience, levels and gold, and is placed
// by the scene flow after each load. One hero lives for the whole run; a second one found in
// a loaded scene removes itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/DamageContracts.h"
#include "game/effects/AlphaBlinkEffect.h"
#include "game/effects/AnimatorController.h"
#include "game/effects/DamageFeedbackEffect.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"
#include "game/player/IPowerUpOwner.h"
#include "game/player/LayerChecker.h"

namespace game {

namespace CombatSystem2D {
class SwordController;
}

class PlayerController : public engine::Component,
                         public IDamageReporter,
                         public IDamage,
                         public IStoreScreenReporter,
                         public ISceneStateReporter,
                         public IHeroArrival,
                         public IHeroWallet {
  ENGINE_CLASS(PlayerController)

 public:
  // Searched while empty, never created; the found hero is marked to survive scene loads.
  static PlayerController* instance();

  // Where the door being walked into stands while the next scene loads (the scene portals
  // install it); empty or null: no current portal.
  using PortalLookup = std::function<engine::GameObject*()>;
  static void SetCurrentPortalLookup(PortalLookup lookup);

  // --- movement side ---
  bool positionated = false;
  engine::Ref<LayerChecker> groundChecker;
  engine::Ref<engine::GameObject> shadowObj;
  engine::Ref<LayerChecker> preFallChecker1;
  engine::Ref<LayerChecker> preFallChecker2;
  bool isDoingADash = false;
  engine::Vec2 lastGroundPosition;
  engine::Ref<engine::Animator> darkSmokeAnimator;
  engine::Ref<engine::Animator> dashAnimator;
  bool canUseDash = false;
  float delayCanUseDash = 1;  // kept for the template layout; unused
  engine::Ref<engine::Rigidbody2D> _rigidbody2d;
  engine::Vec2 movementDirection;
  engine::Vec2 dashDirectionNonZero;
  engine::Vec2 movementDirectionNonZero;
  engine::Ref<AnimatorController> animatorController;
  engine::Vec2 targetPosition;
  float moveSpeed = 4;
  // A spot this close to an awake enemy is not remembered as safe: coming back from a fall
  // beside the enemy that shoved the hero in would only start it over.
  float safeSpotEnemyClearance = 3;
  bool isFalling = false;
  bool canMove = true;
  bool attackPressed = false;
  bool dashPressed = false;
  engine::Ref<LayerChecker> downBlockChecker, upBlockChecker, rightBlockChecker, leftBlockChecker;  // unused
  engine::AudioClipHandle dashSfx;
  engine::Ref<engine::SpriteRenderer> spriteHolder;
  bool isJumping = false;
  engine::Ref<LayerChecker> destructableChecker;  // unused
  engine::Vec2 targetVel;
  int originalLayer = 0;
  engine::Vec2 lastDirectionRoll;
  bool playerIsRolling = false;
  bool checkRoll = false;
  float dashDuration = 0.3f;
  float dashSpeedAttack = 10;
  engine::Ref<engine::ParticleSystem> dashSystem;
  bool playerIsEnteringDoor = false;
  bool isRunning = false, isIdle = false, stopRuning = false;
  engine::Vec2 targetVelocity;
  engine::Vec2 jumpVel;  // unused

  // --- combat side ---
  engine::Ref<engine::GameObject> levelUpEffect;
  engine::Ref<IPowerUpOwner> powerUpHolderController;
  engine::Ref<CombatSystem2D::SwordController> swordController;
  bool playerCanLook = false;
  bool takingDamage = false;
  bool usePowerUpPressed = false;
  bool playerIsRecovering = false;
  engine::Vec2 velTarget;
  int health = 3;
  int heroLevel = 1;
  int xpPoints = 0;
  engine::Ref<AlphaBlinkEffect> alphaBlinkEffect;
  engine::Ref<DamageFeedbackEffect> damageFeedbackEffect;
  int _swordNumber = 0;
  bool canAttack = true;
  bool died = false;
  bool isAttacking = false;
  bool canApplyForceOnDamage = false;
  float attackDuration = 0.3f;
  engine::Ref<engine::GameObject> fireSword;
  std::vector<engine::AudioClipHandle> attackVoiceSfx;
  std::vector<engine::AudioClipHandle> damageVoiceSfx;
  engine::AudioClipHandle campanaSfx;
  engine::AudioClipHandle attackSfx;
  engine::AudioClipHandle levelUpSfx;
  std::string dieEffect;  // template path
  int _gold = 0;

  int gold() const { return _gold; }
  int Gold() const override { return _gold; }
  void SetGold(int value);
  int swordNumber() const { return _swordNumber; }
  void SetSwordNumber(int value);

  // --- movement operations ---
  void HandleControls();
  void HandleMovement();
  void HandleLookAt();
  void HandleDash();
  void HandleFall();
  void CheckDash();
  void FinishFall();
  void StopRun();
  // The placement sequence; the scene flow runs it and waits (see StartUpdatePosition).
  engine::Routine UpdatePosition(engine::Vec2 position, float rotationY);
  void UpdatePositionX(float x);
  void Hide() override;
  void Show() override;
  void EnterDoor();
  void ExitDoor();
  void Jump();
  void ReportLastPosition(engine::Vec3 lastPosition);

  // --- combat operations ---
  void HandleAttack();
  void Attack();
  void HandlePowerUp();
  void TakeDamage(int damagePoints) override;
  void TakeDamage(int damagePoints, engine::Vec2 damagePoint) override;
  void Die() override;
  // Instant death (spikes, the deadly block), except while attacking or in god mode.
  void ForceDie() override;
  void GameOver();
  void RecoverFromDamage();
  void RestartGameObject() override;
  void GiveXpPoints(int xp);
  void CheckHeroLevel() {}
  void GiveGold() { SetGold(gold() + 1); }
  void GiveSword();

  // The placement runs on a helper of the hero's object, so that a hit (which stops the
  // hero's own sequences) never cuts it.
  engine::RoutineHandle StartUpdatePosition(float x, float y, float rotationY) override;

  void OnHideStore() override { canMove = true; }
  void OnShowStore() override { canMove = false; }
  void OnBuy() override;
  void OnLoadSceneStart() override { positionated = false; }
  void OnNewSceneLoaded() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  // Where the dash sequence stands, so that a hit can still close it (see TakeDamage).
  enum class DashPhase { None, Moving, Settling, CoolingDown };

  engine::Vec2 _Velocity() const;
  void _SetVelocity(engine::Vec2 v);
  void _Play(AnimationId id);
  static void _PlayEffect(engine::Animator* animator, const char* state);
  void _PlayRandom(const std::vector<engine::AudioClipHandle>& clips);
  void _HandleLoadingWalk();
  engine::Routine _StopRun();
  engine::Routine _Dash();
  engine::Routine _DashClosing(DashPhase phase, double phaseEnds);
  engine::Routine _Fall();
  void _ShowFall();
  bool _IsSafeSpot() const;
  engine::Routine _Attack();
  engine::Routine _UsePowerUp();
  engine::Routine _RecoverFromDamage();
  engine::Routine _EnterDoor();
  engine::Routine _ExitDoor();
  engine::Routine _Jump();

  bool _registered = false;
  // The look of a fall in progress: when it began and the sprite's scale before it.
  double _fallStartedAt = 0;
  bool _fallShown = false;
  engine::Vec3 _spriteScale{1, 1, 1};
  DashPhase _dashPhase = DashPhase::None;
  double _dashPhaseEnds = 0;
};

// Owns the hero's placement sequences (see PlayerController::StartUpdatePosition).
class PlayerPlacement : public engine::Component {
  ENGINE_CLASS(PlayerPlacement)
};

}  // namespace game
