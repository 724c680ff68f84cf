// Template and map names of the enemy components, and the enemies' part of --dump-state.
#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateDump.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/enemies/EnemyHurtState.h"

using game::EnemyBehaviour;
using game::EnemyState;

// The strings are the names that content uses, so changing one cuts off the templates that set it,
// while renaming a C++ member only needs its pointer changed here. Working values such as
// enemyIsAwake, enemyIsDead, currentState and damagePoint are left out and start from their
// defaults in the class. EnemyBehaviour has pure virtual methods, so this entry serves as the
// field list that concrete behaviours take over through Base, as EnemyController does below. A new
// field that templates should set needs its own line.
ENGINE_REGISTER_COMPONENT(EnemyBehaviour, "EnemyBehaviour",
                          r.Field("enemyGuidStr", &EnemyBehaviour::enemyGuidStr);
                          r.Field("difficulty", &EnemyBehaviour::difficulty);
                          r.Field("enemyAwakeMode", &EnemyBehaviour::enemyAwakeMode);
                          r.Field("enemySleepMode", &EnemyBehaviour::enemySleepMode);
                          r.Field("dieClip", &EnemyBehaviour::dieClip);
                          r.Field("activationVision", &EnemyBehaviour::activationVision);
                          r.Field("damageDelivers", &EnemyBehaviour::damageDelivers);
                          r.Field("waveMovementGameObjects", &EnemyBehaviour::waveMovementGameObjects);
                          r.Field("shadowObject", &EnemyBehaviour::shadowObject);
                          r.Field("spriteHolder", &EnemyBehaviour::spriteHolder);
                          r.Field("animatorController", &EnemyBehaviour::animatorController);
                          r.Field("health", &EnemyBehaviour::health);
                          r.Field("canReborn", &EnemyBehaviour::canReborn);
                          r.Field("useWeakPoints", &EnemyBehaviour::useWeakPoints);
                          r.Field("damageFeedbackEffect", &EnemyBehaviour::damageFeedbackEffect);
                          r.Field("alphaBlinkEffect", &EnemyBehaviour::alphaBlinkEffect);
                          r.Field("dieEffect", &EnemyBehaviour::dieEffect);
                          r.Field("damageEffect", &EnemyBehaviour::damageEffect);
                          r.Field("deadBody", &EnemyBehaviour::deadBody);
                          r.Field("centerOffset", &EnemyBehaviour::centerOffset);
                          r.Field("damageSfx", &EnemyBehaviour::damageSfx);
                          r.Field("changeLookDirectionDelay", &EnemyBehaviour::changeLookDirectionDelay);)

ENGINE_REGISTER_COMPONENT(game::EnemyController, "EnemyController", r.Base<EnemyBehaviour>();
                          r.Field("randomExecutionUpdate", &game::EnemyController::randomExecutionUpdate);
                          r.Field("randomExecutionAwake", &game::EnemyController::randomExecutionAwake);)

ENGINE_REGISTER_COMPONENT(EnemyState, "EnemyState",
                          r.Field("stateInactive", &EnemyState::stateInactive);
                          r.Field("initialState", &EnemyState::initialState);
                          r.Field("onlyExternExecution", &EnemyState::onlyExternExecution);
                          r.Field("animationClip", &EnemyState::animationClip);
                          r.Field("stateExecuteDelay", &EnemyState::stateExecuteDelay);
                          r.Field("stateExitTime", &EnemyState::stateExitTime);
                          r.Field("stateExitTimeMax", &EnemyState::stateExitTimeMax);
                          r.Field("stateRestoreTime", &EnemyState::stateRestoreTime);
                          r.Field("stateRestoreTimeMax", &EnemyState::stateRestoreTimeMax);
                          r.Field("canBeExecutedOnce", &EnemyState::canBeExecutedOnce);)

ENGINE_REGISTER_COMPONENT(game::AI::States::EnemyHurtState, "AI.States.EnemyHurtState", r.Base<EnemyState>();)
ENGINE_REGISTER_COMPONENT(game::AI::States::EnemyHurtStateOne, "AI.States.EnemyHurtStateOne",
                          r.Base<game::AI::States::EnemyHurtState>();)

namespace {
// The constant exists for its initialiser, which adds the provider during static initialisation,
// so no start-up code has to call it.
const bool kEnemiesDump = [] {
  // The lambda captures nothing and gets the runtime at each call, so it holds no enemy between
  // dumps. The ordered json type writes keys in the order they are added here, which keeps dumps
  // easy to compare.
  engine::StateDump::AddProvider("enemies", [](engine::Runtime& rt, nlohmann::ordered_json& out) {
    // Made an array explicitly, so that a scene without enemies gives an empty list; a default
    // json value would come out as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Asks for the base type, so that the different concrete behaviours land in one list.
    for (EnemyBehaviour* e : rt.FindObjectsOfType<EnemyBehaviour>()) {
      const engine::Vec3 p = e->transform().position();
      nlohmann::ordered_json j;
      j["name"] = e->gameObject()->name;
      j["position"] = {p.x, p.y};
      // Can be zero or negative after a lethal hit: health 1 hit for 3 is written as -2.
      j["health"] = e->health;
      j["awake"] = e->enemyIsAwake;
      j["dead"] = e->enemyIsDead;
      // Null before the first state starts and after a lethal hit, which resets currentState. The
      // key is written in both cases, so entries have the same shape.
      if (EnemyState* s = e->currentState.Get())
        j["state"] = s->ClassName();
      else
        j["state"] = nullptr;
      list.push_back(std::move(j));
    }
    out["enemies"] = std::move(list);
  });
  // Gives the constant a value to hold; the work is the call above.
  return true;
}();
}  // namespace
