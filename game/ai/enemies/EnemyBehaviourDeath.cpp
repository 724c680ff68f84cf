// Damage, death sequence and rewards of EnemyBehaviour.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/enemies/EnemyHurtState.h"
#include "game/audio/AudioManager.h"
#include "game/combat/CombatServices.h"
#include "game/economy/RewardSpawner.h"
#include "game/effects/BloodSpawner.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
// Used both for the existence check and for the spawning, so the two cannot name different
// templates.
const char* const kAppleTemplate = "Apple/Apple";
engine::Vec3 AtZ0(engine::Vec2 p) { return {p.x, p.y, 0}; }
}  // namespace

// The point travels through damagePoint rather than as an argument, so it has to be stored before
// the one-argument overload runs. That overload clears it again after an accepted hit.
void EnemyBehaviour::TakeDamage(int damagePoints, engine::Vec2 point) {
  damagePoint = point;
  TakeDamage(damagePoints);
}

void EnemyBehaviour::TakeDamage(int damagePoints) {
  if (enemyIsDead || useWeakPoints) return;
  // A zero vector stands for "no point given", so a hit at exactly (0, 0) also moves to the mass
  // centre.
  if (damagePoint.x == 0 && damagePoint.y == 0) damagePoint = GetMassCenter();
  _ReceiveDamage(damagePoints);
  damagePoint = {};
}

void EnemyBehaviour::ForceDie() {
  if (enemyIsDead || useWeakPoints) return;
  damagePoint = GetMassCenter();
  // Health 7 gives a hit of 7 and leaves 0. The floor of 1 keeps the hit positive when health is
  // already zero or below, and the result still counts as lethal.
  _ReceiveDamage(std::max(health, 1));
  damagePoint = {};
}

// Leaves out the useWeakPoints test on purpose, as this is the way in for such enemies. It sets no
// damagePoint, and while that is zero no blood splat is spawned.
void EnemyBehaviour::TakeDamageFromWeakPoint(int damagePoints) {
  if (enemyIsDead) return;
  _ReceiveDamage(damagePoints);
}

// The hit reaction comes before the health test, so a lethal hit shows it too. With health 3, a
// hit of 2 leaves 1 and returns; a second one leaves -1 and goes on to the death part.
void EnemyBehaviour::_ReceiveDamage(int points) {
  CombatServices::ShakeMedium();
  for (auto& s : enemyStates)
    if (dynamic_cast<AI::States::EnemyHurtState*>(s.Get())) {
      ForceExecuteState<AI::States::EnemyHurtState>();
      break;
    }
  if (!damageSfx.empty())
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySfx(damageSfx);
  health -= points;
  if (damageFeedbackEffect) damageFeedbackEffect->PlayBlinkDamageEffect(0.2f);
  if (damagePoint.x != 0 || damagePoint.y != 0)
    if (BloodSpawner* blood = BloodSpawner::instance()) blood->SpawnBloodSplat(damagePoint, transform().eulerAngles().y);
  if (!damageEffect.empty()) CombatServices::Spawn(damageEffect, AtZ0(GetMassCenter()));
  if (health > 0) return;

  // Leaves the running state, which may be the hurt state started above, so that it gets its exit
  // before the enemy dies.
  if (currentState) {
    _ExitCurrent();
    currentState.Reset();
  }
  // Must come before _DieLater is started, or the death routine would be stopped along with the
  // others.
  StopAllRoutines();
  gameObject()->runtime().Broadcast<IEnemyStateReporter>([](IEnemyStateReporter& r) { r.EnemyWasKilled(); });
  // Set here and not only in OnDie, so that further hits during the kDeathDelay of 0.11 seconds
  // are turned away and cannot start a second death.
  enemyIsDead = true;
  StartRoutine(_DieLater());
}

engine::Routine EnemyBehaviour::_DieLater() {
  co_await engine::WaitForSeconds(kDeathDelay);
  OnDie();
}

void EnemyBehaviour::OnDie() {
  engine::Runtime& rt = gameObject()->runtime();
  if (spriteHolder) spriteHolder->sortingLayerName = "Enemy";
  GameManager* gm = GameManager::instance();
  if (gm) gm->GiveScore(difficulty);
  // Difficulty 4 gives 4 to GiveScore and 6 to GiveXpPoints.
  if (PlayerController* hero = PlayerController::instance()) hero->GiveXpPoints(difficulty + 2);
  enemyIsDead = true;
  if (gm) gm->ReportEnemyDead(enemyGuidStr);

  // This also stops the routine that called us; the clip wait below is a fresh one.
  StopAllRoutines();
  if (animatorController) animatorController->PlayAnimation(AnimationId::Die);
  gameObject()->tag = "InactiveEnemy";
  if (!canReborn)
    if (BloodSpawner* blood = BloodSpawner::instance()) blood->SpawnDieEffect(GetMassCenter(), transform().eulerAngles().y);

  if (shadowObject) shadowObject->transform().SetPosition(transform().position());
  for (auto& d : damageDelivers)
    if (d) rt.Destroy(d.Get());
  for (auto& w : waveMovementGameObjects)
    if (w) w->SetEnabled(false);
  if (!dieEffect.empty()) CombatServices::Spawn(dieEffect, AtZ0(GetMassCenter()));
  // Detached first, so that the body no longer hangs under an object that _Remove may destroy.
  if (engine::GameObject* body = deadBody.Get()) {
    body->transform().SetParent(nullptr);
    body->SetActive(true);
  }
  // Comes before the removal because the rewards are placed at this object's position.
  _SpawnRewards();

  if (dieClip) {
    if (animatorController) animatorController->PlayAnimation(dieClip);
    StartRoutine(_RemoveAfterClip(dieClip->Length()));
  } else {
    _Remove();
  }
}

void EnemyBehaviour::_SpawnRewards() {
  engine::Runtime& rt = gameObject()->runtime();
  std::error_code ec;
  // With the error code overload a failed file query reads as "no template" instead of throwing.
  const bool appleExists = std::filesystem::exists(engine::Content::TemplateFile(kAppleTemplate), ec);
  if (!appleExists) engine::Log::Info("EnemyBehaviour: no \"", kAppleTemplate, "\" template; no apples from ", gameObject()->name);

  // The reward count is drawn even without a reward spawner so the generator's sequence does
  // not depend on which modules are present.
  if (rt.random.Range(-2, 4) >= 1) {
    // The cast drops the fraction: difficulty 4 draws from 1.0 to 3.2 and so gives 1 to 3, while
    // difficulty 1 stays below 1 and gives 0.
    const int n = static_cast<int>(rt.random.Range(difficulty * 0.25f, difficulty * 0.8f));
    if (RewardSpawner* spawner = RewardSpawner::instance()) spawner->SpawnRewards(transform().position().xy(), n);
  }
  // The draw stands before appleExists so that it is made even without the template; only the draw
  // for the number of apples depends on it.
  if (rt.random.Range(-4, 4) >= 1 && appleExists) {
    const float r = rt.random.Range(1.f, difficulty * 0.5f);
    const engine::Vec3 at = transform().position();
    int made = 0;
    // Makes at least one apple and in effect rounds r up: r = 1.5 goes round twice and makes two,
    // r = 1 makes one.
    do {
      rt.Instantiate(kAppleTemplate, at, {});
      ++made;
    } while (r > static_cast<float>(made));
  }
}

engine::Routine EnemyBehaviour::_RemoveAfterClip(float length) {
  co_await engine::WaitForSeconds(length);
  _Remove();
}

// An enemy that can be reborn keeps its object and is only marked by its tag; otherwise the whole
// object goes.
void EnemyBehaviour::_Remove() {
  if (canReborn)
    gameObject()->tag = "InactiveEnemy";
  else
    gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game
