/*
 * Runs a boss state that sends traps out one by one from a coroutine, and moves each trap once it
 * is sent. Entering the state picks the pattern and starts the routine; the routine calls
 * StartMove on the chosen traps, and from then on each trap's own Update carries it until it
 * returns to rest. Leaving the state stops only the routine, so traps already in motion finish
 * their run.
 */
#include "game/ai/final_bosses/states/ThrowObjectsState.h"

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/combat/CombatServices.h"

namespace game::AI::FinalBosses {

void BossTrap::Awake() {
  const engine::Vec3 p = transform().position();
  initPos = {p.x, p.y};
}

void BossTrap::StartMove(MoveTrapDirection moveTrapDirection, float newSpeed) {
  switch (moveTrapDirection) {
    case MoveTrapDirection::Down: direction = {0, -1}; break;
    case MoveTrapDirection::Up: direction = {0, 1}; break;
    case MoveTrapDirection::Right: direction = {1, 0}; break;
    case MoveTrapDirection::Left: direction = {-1, 0}; break;
  }
  ableToMove = true;
  speed = newSpeed;
  _travelled = 0;
  ++throws;
}

void BossTrap::ReturnToIniPos() {
  ableToMove = false;
  _travelled = 0;
  transform().SetPosition({initPos.x, initPos.y, 0});
}

void BossTrap::Update() {
  if (!ableToMove) return;
  const float step = speed * gameObject()->runtime().time.deltaTime;
  const engine::Vec2 d = direction * step;
  transform().Translate({d.x, d.y, 0});
  _travelled += step < 0 ? -step : step;
  // Whichever limit comes first ends the run: dropped from y 5, a trap passes -10 after 15 units,
  // but from y 12 it stops at 20 units, near y -8.
  if (transform().position().y < kLowestY || _travelled >= maxTravel) ReturnToIniPos();
}

void ThrowObjectsState::OnEnterState() {
  engine::Random& random = gameObject()->runtime().random;
  if (throwType == ThrowType::Random) {
    // The field itself is overwritten, so a gap of 2 may become 1.2 and the next draw stays below
    // 1.2; once it is 0 it stays 0.
    delayBetweenObjects = delayBetweenObjects > 0 ? random.Range(0.f, delayBetweenObjects) : 0.f;
    oddPlaces = random.Range(-2, 2) >= 0;
    _sequence = StartRoutine(_Throw(true));
  } else {
    _sequence = StartRoutine(_Throw(false));
  }
}

void ThrowObjectsState::OnExitState() { StopRoutine(_sequence); }

engine::Routine ThrowObjectsState::_Throw(bool onlySome) {
  co_await engine::WaitForSeconds(stateExecuteDelay);
  // A copy: the list may be edited while the throw waits.
  const std::vector<engine::Ref<BossTrap>> traps = spikes;
  for (size_t i = 0; i < traps.size(); ++i) {
    // Places count from 0: with five traps, oddPlaces sends 1 and 3, otherwise 0, 2 and 4.
    const bool send = !onlySome || ((i % 2 == 1) == oddPlaces);
    if (send) {
      CombatServices::PlaySfx(launchSfx);
      CombatServices::ShakeSmooth();
      if (BossTrap* trap = traps[i].Get()) trap->StartMove(moveTrap, trapSpeed);
    }
    // Skipped places wait too, so two traps sent in a random throw are two gaps apart.
    co_await engine::WaitForSeconds(delayBetweenObjects);
  }
  co_await engine::WaitForSeconds(stateExitTime);
  if (EnemyBehaviour* b = enemyBehaviour()) b->StateFinished();
}

}  // namespace game::AI::FinalBosses
