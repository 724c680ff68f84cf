// Template and map names of the boss components, and the bosses' and doors' part of
// --dump-state.
#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateDump.h"
#include "game/ai/final_bosses/BossPresentation.h"
#include "game/ai/final_bosses/FinalBossController.h"
#include "game/ai/final_bosses/TitleCardText.h"
#include "game/ai/final_bosses/dracula/DraculaController.h"
#include "game/ai/final_bosses/random/RandomFamilyBosses.h"
#include "game/ai/final_bosses/snake/SnakeBossLink.h"
#include "game/ai/final_bosses/snake/SnakeHeadController.h"
#include "game/ai/final_bosses/snatcher/BossController.h"
#include "game/ai/final_bosses/weak_points/WeakPoint.h"
#include "game/levels/doors/ScenePortal.h"

using game::FinalBossBehaviour;
namespace FB = game::AI::FinalBosses;

// The Base entries repeat the C++ inheritance: EnemyBehaviour, then FinalBossBehaviour, then
// RandomFamilyBoss, then the family controllers, which add no fields of their own. The quoted
// strings are the names that templates and maps use, and they differ from the C++ ones where a
// namespace is involved (no leading "game"), so renaming a class is harmless to the data but
// changing its string is not.
ENGINE_REGISTER_COMPONENT(FinalBossBehaviour, "FinalBossBehaviour", r.Base<game::EnemyBehaviour>();
                          r.Field("finalBossId", &FinalBossBehaviour::finalBossId);
                          r.Field("lastDieEffect", &FinalBossBehaviour::lastDieEffect);
                          r.Field("title", &FinalBossBehaviour::title);)

ENGINE_REGISTER_COMPONENT(game::FinalBossController, "FinalBossController", r.Base<FinalBossBehaviour>();
                          r.Field("randomExecutionUpdate", &game::FinalBossController::randomExecutionUpdate);
                          r.Field("randomExecutionAwake", &game::FinalBossController::randomExecutionAwake);)

ENGINE_REGISTER_COMPONENT(game::RandomFamilyBoss, "RandomFamilyBoss", r.Base<FinalBossBehaviour>();)
ENGINE_REGISTER_COMPONENT(FB::GhostWarriorBoss::GhostWarriorBossController,
                          "AI.FinalBosses.GhostWarriorBoss.GhostWarriorBossController", r.Base<game::RandomFamilyBoss>();)
ENGINE_REGISTER_COMPONENT(FB::HeavyArmorBoss::HeavyArmorBossController,
                          "AI.FinalBosses.HeavyArmorBoss.HeavyArmorBossController", r.Base<game::RandomFamilyBoss>();)
ENGINE_REGISTER_COMPONENT(FB::IceWomanBoss::IceWomanBossController, "AI.FinalBosses.IceWomanBoss.IceWomanBossController",
                          r.Base<game::RandomFamilyBoss>();)
ENGINE_REGISTER_COMPONENT(FB::MartialBoss::MartialBossController, "AI.FinalBosses.MartialBoss.MartialBossController",
                          r.Base<game::RandomFamilyBoss>();)
ENGINE_REGISTER_COMPONENT(FB::MecaSpiderBoss::MecaSpiderBossController,
                          "AI.FinalBosses.MecaSpiderBoss.MecaSpiderBossController", r.Base<game::RandomFamilyBoss>();)
ENGINE_REGISTER_COMPONENT(FB::MecaSpiderBoss::AbominationBossController,
                          "AI.FinalBosses.MecaSpiderBoss.AbominationBossController", r.Base<game::RandomFamilyBoss>();)
ENGINE_REGISTER_COMPONENT(FB::RinoBoss::RinoBossController, "AI.FinalBosses.RinoBoss.RinoBossController",
                          r.Base<game::RandomFamilyBoss>();)
ENGINE_REGISTER_COMPONENT(FB::DraculaBoss::DraculaController, "AI.FinalBosses.DraculaBoss.DraculaController",
                          r.Base<FinalBossBehaviour>();)

ENGINE_REGISTER_COMPONENT(game::BossPresentation, "BossPresentation",
                          r.Field("presentations", &game::BossPresentation::presentations);
                          r.Field("lowerCardPosition", &game::BossPresentation::lowerCardPosition);)
ENGINE_REGISTER_COMPONENT(game::TitleCardText, "TitleCardText")

ENGINE_REGISTER_COMPONENT(game::WeakPoint, "WeakPoint",
                          r.Field("damageFeedbackEffect", &game::WeakPoint::damageFeedbackEffect);
                          r.Field("targetDamage", &game::WeakPoint::targetDamage);)

ENGINE_REGISTER_COMPONENT(game::BossController, "BossController",
                          r.Field("princess", &game::BossController::princess);
                          r.Field("alpha", &game::BossController::alpha);
                          r.Field("evilLaughSfx", &game::BossController::evilLaughSfx);
                          r.Field("speed", &game::BossController::speed);)

ENGINE_REGISTER_COMPONENT(game::SnakeHeadController, "SnakeHeadController",
                          r.Field("snakeBodyParts", &game::SnakeHeadController::snakeBodyParts);)
ENGINE_REGISTER_COMPONENT(game::SnakeBossLink, "SnakeBossLink")
ENGINE_REGISTER_COMPONENT(game::SnakeBodyController, "SnakeBodyController",
                          r.Field("canMoveFree", &game::SnakeBodyController::canMoveFree);
                          r.Field("nextBodyPart", &game::SnakeBodyController::nextBodyPart);
                          r.Field("moveOffset", &game::SnakeBodyController::moveOffset);
                          r.Field("movementRange", &game::SnakeBodyController::movementRange);
                          r.Field("smothMoveFactor", &game::SnakeBodyController::smothMoveFactor);
                          r.Field("size", &game::SnakeBodyController::size);
                          r.Field("offsetSize", &game::SnakeBodyController::offsetSize);)

namespace {

// The switch has no default, so a compiler that checks enum switches can warn when a phase is
// added without a word here. These words are output of the state dump: whatever reads the dump
// sees a change to them.
const char* PhaseName(game::FinalBossPhase p) {
  switch (p) {
    case game::FinalBossPhase::Presenting: return "presenting";
    case game::FinalBossPhase::Fighting: return "fighting";
    case game::FinalBossPhase::Dying: return "dying";
  }
  // Reached only by a value outside the three enumerators; it keeps the function from running off
  // its end without a result.
  return "";
}

// The lambda is called on the spot, so the provider is registered as a side effect of initialising
// this constant and no other code has to call in. The inner lambda captures nothing and gets the
// runtime as an argument, so it holds no pointer to a scene between dumps.
const bool kBossesDump = [] {
  engine::StateDump::AddProvider("bosses", [](engine::Runtime& rt, nlohmann::ordered_json& out) {
    // Starting from array() rather than a plain json value makes a scene without bosses give []
    // instead of null.
    nlohmann::ordered_json bosses = nlohmann::ordered_json::array();
    // FinalBossBehaviour is abstract, so each object found here is really one of the family
    // controllers, read through the shared base.
    for (FinalBossBehaviour* b : rt.FindObjectsOfType<FinalBossBehaviour>()) {
      nlohmann::ordered_json j;
      // ordered_json keeps insertion order, so the order of these assignments is the order of the
      // keys in the dump.
      j["name"] = b->gameObject()->name;
      // Written as the enumerator's name, not its number, so reordering the enum leaves the dump
      // unchanged.
      j["finalBossId"] = std::string(engine::EnumName(b->finalBossId));
      j["health"] = b->health;
      j["phase"] = PhaseName(b->Phase());
      // A boss with no current state still gets the key, with null as its value. Both arms are
      // wrapped in the json type because the conditional operator needs a common type.
      j["state"] = b->currentState ? nlohmann::ordered_json(b->currentState->ClassName()) : nlohmann::ordered_json();
      // j is declared afresh on each pass, so the moved-from object is never used again.
      bosses.push_back(std::move(j));
    }
    out["bosses"] = std::move(bosses);
    nlohmann::ordered_json doors = nlohmann::ordered_json::array();
    // A braced list of pairs that each start with a string becomes a json object: a locked door
    // named "Gate" gives {"name": "Gate", "locked": true}.
    for (game::ScenePortal* p : rt.FindObjectsOfType<game::ScenePortal>())
      doors.push_back({{"name", p->gameObject()->name}, {"locked", p->doorIsLocked}});
    out["doors"] = std::move(doors);
  });
  // The value itself carries nothing; it gives the constant something to be initialised with.
  return true;
}();

}  // namespace
