#include "game/ai/final_bosses/FinalBossBehaviour.h"

#include <cmath>
#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/final_bosses/BossPresentation.h"
#include "game/ai/final_bosses/TitleCards.h"
#include "game/combat/CombatServices.h"
#include "game/economy/RewardSpawner.h"
#include "game/flow/GameManager.h"
#include "game/player/PrincessController.h"
#include "game/ui/WinGameScreen.h"

namespace game {

namespace {
const char* const kAppleTemplate = "Apple/Apple";
constexpr int kEasyHealth = 2;
}  // namespace

FinalBossPhase FinalBossBehaviour::Phase() const {
  if (enemyIsDead) return FinalBossPhase::Dying;
  return _presentationFinished ? FinalBossPhase::Fighting : FinalBossPhase::Presenting;
}

std::string FinalBossBehaviour::Title() const { return title.empty() ? BossTitle(finalBossId) : title; }

void FinalBossBehaviour::OnAwakeObject() {
  if (alphaBlinkEffect) alphaBlinkEffect->PlayBlinkEffect(kAwakeBlinkSeconds);
  enemyAwakeMode = EnemyAwakeMode::AlwaysAwake;
  enemySleepMode = EnemySleepMode::NeverSleep;
  _startingHealth = health;
  if (BossPresentation* presenter = BossPresentation::instance()) {
    engine::WorldRect picture{};
    const bool drawn = spriteHolder && spriteHolder->GetBounds(picture);
    presenter->ShowPresentation(finalBossId, drawn ? &picture : nullptr, Title());
  } else
    StartRoutine(_FinishWithoutPresenter());
  ReportAwake();
}

engine::Routine FinalBossBehaviour::_FinishWithoutPresenter() {
  engine::Log::Warning("FinalBossBehaviour: no boss presentation for ", gameObject()->name,
                       "; the fight starts without a title card");
  co_await engine::WaitForSeconds(kNoPresenterWait);
  OnFinishPresentationUI();
}

// Every wake lands here: the one at creation, and each time the boss comes into view or is
// woken again after the hero came back. Only the first ones, while the card is up, freeze it;
// a wake after the presentation must not stop a boss that keeps the doors locked.
void FinalBossBehaviour::OnEnemyAwake() {
  GameManager* gm = GameManager::instance();
  if (gm && gm->bossIsEasy && !_easyHealthApplied) {
    health = kEasyHealth;
    _startingHealth = kEasyHealth;
  }
  _easyHealthApplied = true;
  if (!_presentationFinished) enemyIsAwake = false;
}

// A boss dying when its card goes, or hearing another boss's card end, starts nothing.
void FinalBossBehaviour::OnFinishPresentationUI() {
  if (_presentationFinished || enemyIsDead) return;
  _presentationFinished = true;
  StartRoutine(ReportBossFight());
  OnFinalBossAwake();
  enemyIsAwake = true;
}

engine::Routine FinalBossBehaviour::ReportBossFight() {
  co_await engine::WaitForSeconds(kFightLockDelay);
  gameObject()->runtime().Broadcast<IFinalBossStateReporter>([](IFinalBossStateReporter& r) { r.StartBossFight(); });
}

void FinalBossBehaviour::ReportAwake() {
  const FinalBossId id = finalBossId;
  gameObject()->runtime().Broadcast<IFinalBossReporter>([id](IFinalBossReporter& r) { r.OnFinalBossAwake(id); });
}

void FinalBossBehaviour::ReportDie() {
  const FinalBossId id = finalBossId;
  gameObject()->runtime().Broadcast<IFinalBossReporter>([id](IFinalBossReporter& r) { r.OnFinalBossDie(id); });
}

// No score, experience or die animation: the explosions are the boss's death. The boss stops
// counting as awake so that neither a missing hero nor the game-over idle can cut the chain
// short and leave the doors locked.
void FinalBossBehaviour::OnDie() {
  StopAllRoutines();
  enemyIsAwake = false;
  StartRoutine(DestroyBossEffect());
  ReportDie();
}

engine::Routine FinalBossBehaviour::DestroyBossEffect() {
  engine::Runtime& rt = gameObject()->runtime();
  if (damageFeedbackEffect) damageFeedbackEffect->PlayBlinkDamageEffect();
  const float z = transform().position().z;
  for (int i = 0; i < kDeathExplosions; ++i) {
    if (!dieEffect.empty()) {
      const engine::Vec2 c = GetMassCenter();
      const float a = rt.random.Range(-kExplosionSpread, kExplosionSpread);
      const float b = rt.random.Range(-kExplosionSpread, kExplosionSpread);
      CombatServices::Spawn(dieEffect, {c.x + a, c.y + b, z});
    }
    co_await engine::WaitForSeconds(rt.random.Range(kExplosionGapMin, kExplosionGapMax));
  }
  rt.Broadcast<IFinalBossStateReporter>([](IFinalBossStateReporter& r) { r.FinalBossWasKilled(); });
  if (!lastDieEffect.empty()) {
    const engine::Vec2 c = GetMassCenter();
    CombatServices::Spawn(lastDieEffect, {c.x, c.y, 0});
  }
  if (engine::GameObject* body = deadBody.Get()) {
    body->transform().SetParent(nullptr);
    body->SetActive(true);
  }
  if (finalBossId == FinalBossId::PainlessRinho) _WinTheGame();
  CombatServices::ShakeHeavy();
  _SpawnRewards();
  rt.Destroy(gameObject());
}

// The last boss's fall ends the campaign: the game is won as at the princess (the state, the
// win page, the run saved), and the princess held in the level is freed.
void FinalBossBehaviour::_WinTheGame() {
  engine::Runtime& rt = gameObject()->runtime();
  if (GameManager* gm = rt.FindObjectOfType<GameManager>()) {
    gm->WinGame();
  } else if (WinGameScreen* page = WinGameScreen::instance()) {
    page->ShowScreen();
  }
  if (PrincessController* princess = rt.FindObjectOfType<PrincessController>()) {
    princess->Show();
    princess->Win();
  }
}

void FinalBossBehaviour::_SpawnRewards() {
  engine::Runtime& rt = gameObject()->runtime();
  const engine::Vec3 at = transform().position();
  const int n = static_cast<int>(rt.random.Range(difficulty * 0.5f, static_cast<float>(difficulty)));
  if (RewardSpawner* spawner = RewardSpawner::instance()) spawner->SpawnRewards(at.xy(), n);
  std::error_code ec;
  if (!std::filesystem::exists(engine::Content::TemplateFile(kAppleTemplate), ec)) return;
  const float r = rt.random.Range(difficulty * 0.1f, difficulty * 0.2f);
  const int apples = r > 0 ? static_cast<int>(std::ceil(r)) : 0;
  for (int i = 0; i < apples; ++i) rt.Instantiate(kAppleTemplate, at, {});
}

}  // namespace game
