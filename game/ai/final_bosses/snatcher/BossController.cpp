/*
 * Flies the boss through three legs: to the princess, to the level's final position and out of the
 * world. Update steers and notices arrivals, while the routines prepare the next leg and raise its
 * flag only after a pause. Between two legs no flag is set, which is what holds the boss still.
 */
#include "game/ai/final_bosses/snatcher/BossController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "game/combat/CombatServices.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/PrincessController.h"

namespace game {

namespace {
constexpr float kBlinkSeconds = 1;
constexpr int kPlaceSpread = 5;  // whole units around the princess, in [-5, 6)

// Zero counts as positive, so a draw from Range(-1, 1), which is -1 or 0, becomes -1 or 1.
int SignOf(int v) { return v < 0 ? -1 : 1; }
}  // namespace

BossController* BossController::instance() {
  static engine::Ref<BossController> cache;
  return engine::SingletonAccess(cache, {.templatePath = kTemplate, .spawnPosition = {0, -30, 0}});
}

// Moves the boss from its spawn point to a random spot near the princess; if there is none it
// stays put.
void BossController::Awake() {
  PrincessController* lady = PrincessController::instance();
  if (!lady) return;
  engine::Random& random = gameObject()->runtime().random;
  const engine::Vec3 p = lady->transform().position();
  const int i = random.Range(-kPlaceSpread, kPlaceSpread + 1);
  const int j = random.Range(-kPlaceSpread, kPlaceSpread + 1);
  transform().SetPosition({p.x + static_cast<float>(i), p.y + static_cast<float>(j), 0});
}

void BossController::TakePrincess() {
  takingPrincess = true;
  StartRoutine(_Blink());
}

engine::Routine BossController::_Blink() {
  if (alpha) alpha->PlayBlinkEffect();
  co_await engine::WaitForSeconds(kBlinkSeconds);
  if (alpha) alpha->StopBlinkEffect();
}

// Also stores the way to the goal in direction, which Update then uses for the step and the
// facing, so it has to run each frame of a leg.
bool BossController::_Reached(engine::Vec2 goal) {
  direction = goal - transform().position().xy();
  return direction.Length() < kArrival;
}

void BossController::Update() {
  if (takingPrincess) {
    // Without a princess there is nothing to fly to: the boss hovers where it is.
    if (PrincessController* lady = PrincessController::instance(); lady && _Reached(lady->transform().position().xy())) {
      takingPrincess = false;
      StartRoutine(_Carry());
    }
  } else if (goingToGoal) {
    if (_Reached(goalPosition)) {
      goingToGoal = false;
      // Play starts on arrival, before the boss has left; SnatchArea's wait ends through this too.
      if (GameManager* gm = GameManager::instance()) gm->InitGame();
      StartRoutine(_Leave());
    }
  } else if (goOut) {
    if (_Reached(goOutPosition)) {
      goOut = false;
      gameObject()->runtime().Destroy(gameObject());
      return;
    }
  }
  // The flags are tested again because an arrival above has just cleared one, and no step is taken
  // then. At speed 6 and a frame of 0.02 s the step is 0.12 units.
  if (takingPrincess || goingToGoal || goOut) {
    const engine::Vec2 step = direction.Normalized() * (speed * gameObject()->runtime().time.deltaTime);
    const engine::Vec3 p = transform().position();
    transform().SetPosition({p.x + step.x, p.y + step.y, p.z});
  }
  transform().SetEulerAngles({0, direction.x > 0 ? 0.f : 180.f, 0});
}

engine::Routine BossController::_Carry() {
  CombatServices::PlaySfx(evilLaughSfx);
  LevelManager* level = LevelManager::instance();
  // Without a level the goal is the boss's own position, so the second leg ends as soon as it
  // begins.
  goalPosition = level ? level->GetFinalPosition() : transform().position().xy();
  if (engine::GameObject* carried = princess.Get()) carried->SetActive(true);
  if (PrincessController* lady = PrincessController::instance()) {
    lady->Hide();
    // The hidden princess is moved ahead now, so she is already in place when _Leave shows her.
    lady->transform().SetPosition({goalPosition.x, goalPosition.y, 0});
  }
  co_await engine::WaitForSeconds(kPhasePause);
  goingToGoal = true;
}

engine::Routine BossController::_Leave() {
  engine::Random& random = gameObject()->runtime().random;
  const int a = random.Range(30, 40);
  const int b = random.Range(30, 40);
  const int s = SignOf(random.Range(-1, 1));
  const int t = SignOf(random.Range(-1, 1));
  // Draws of 34 and 31 with signs -1 and 1 give (-34, 31).
  goOutPosition = {static_cast<float>(s * a), static_cast<float>(t * b)};
  if (engine::GameObject* carried = princess.Get()) carried->SetActive(false);
  if (PrincessController* lady = PrincessController::instance()) lady->Show();
  co_await engine::WaitForSeconds(kPhasePause);
  goOut = true;
}

}  // namespace game
