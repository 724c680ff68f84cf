/*
 * Keeps the companion in step with the saved choice. BornDragon is the centre: it loads the
 * choice, resolves it to a DragonObject, checks ownership, and then keeps, replaces or removes the
 * companion. Awake and scene loads reach it only in levels, while closing the store reaches it
 * directly. The companion outlives scene loads too, so repeated calls must recognise the one
 * already flying.
 */
#include "game/economy/DragonRepository.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/StateDump.h"
#include "game/economy/DragonController.h"
#include "game/flow/SceneHelper.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/PlayerController.h"

namespace game {

DragonRepository* DragonRepository::instance() {
  static engine::Ref<DragonRepository> cache;
  return engine::SingletonAccess(cache,
                                 {.searchEveryAccess = true, .templatePath = "Store/DragonRepository", .surviveLoads = true});
}

namespace {
// A scene counts as a level when its identifier's name does not contain "Screen", matched with
// case, so the naming of scene identifiers decides where a companion is made.
bool InLevel() { return engine::EnumName(SceneHelper::GetCurrentSceneId()).find("Screen") == std::string_view::npos; }
}  // namespace

void DragonRepository::Awake() {
  if (InLevel()) BornDragon();
}

void DragonRepository::OnNewSceneLoaded() {
  if (InLevel()) BornDragon();
}

std::vector<DragonObject*> DragonRepository::GetDragons() const {
  std::vector<DragonObject*> list;
  // References whose object is gone are skipped, so the comparison below can follow its pointers.
  for (const auto& d : dragons)
    if (d) list.push_back(d.Get());
  std::stable_sort(list.begin(), list.end(), [](const DragonObject* a, const DragonObject* b) { return a->dragonCost < b->dragonCost; });
  return list;
}

DragonObject* DragonRepository::GetDragon(DragonId dragonId) const {
  for (const auto& d : dragons)
    if (d && d->dragonId == dragonId) return d.Get();
  return nullptr;
}

void DragonRepository::SaveCurrentDragon(const DragonObject* dragonObject) {
  if (!dragonObject) return;
  try {
    SaveSystem::SaveCurrentDragon(dragonObject->dragonId);
  } catch (const std::exception& e) {
    engine::Log::Error("DragonRepository: the chosen dragon cannot be saved: ", e.what());
  }
}

DragonObject* DragonRepository::LoadCurrentDragon() {
  try {
    currentDragonId = SaveSystem::LoadCurrentDragon();
  } catch (const std::exception& e) {
    engine::Log::Error("DragonRepository: the chosen dragon cannot be read: ", e.what());
    currentDragonId = DragonId::None;
  }
  // An identifier with no entry in the list also gives null, though currentDragonId keeps it.
  return currentDragonId == DragonId::None ? nullptr : GetDragon(currentDragonId);
}

void DragonRepository::BornDragon() {
  DragonObject* d = LoadCurrentDragon();
  engine::Runtime& rt = gameObject()->runtime();
  if (!d || !d->IsUnlocked()) {
    if (engine::GameObject* alive = currentDragonGameObject.Get()) rt.Destroy(alive);
    // Clearing the reference at once lets a later call build a new companion even if the old
    // object has yet to disappear.
    currentDragonGameObject.Reset();
    return;
  }
  if (engine::GameObject* alive = currentDragonGameObject.Get()) {
    auto* controller = alive->GetComponent<DragonController>();
    // The identifier compared is the one on the spawned controller, so the companion's template
    // must carry the same dragonId as its DragonObject; otherwise a repeated call would destroy
    // and rebuild it.
    if (controller && controller->GetDragonId() == d->dragonId) return;
  }
  // The companion is made beside the hero: without one there is nowhere to put it.
  PlayerController* hero = PlayerController::instance();
  // Leaving before the destroy keeps a flying companion while no hero exists.
  if (!hero) return;
  if (engine::GameObject* alive = currentDragonGameObject.Get()) rt.Destroy(alive);
  currentDragonGameObject.Reset();
  const engine::Vec3 at = hero->transform().position() + engine::Vec3{2, 2, 0};
  engine::GameObject* go = d->dragonGameObject.empty() ? nullptr : rt.Instantiate(d->dragonGameObject, at, {});
  // The old companion has been given up by now, so an empty path or a failed build leaves none.
  if (!go) return;
  currentDragonGameObject = go;
  dragonBorned = true;
}

namespace {
// The companion flying now: which dragon, where, and the enemy it has chosen.
const bool kCompanionDump = [] {
  engine::StateDump::AddProvider("companion", [](engine::Runtime& rt, nlohmann::ordered_json& out) {
    // The search goes through the runtime's objects, so writing a dump does not create the
    // repository as instance() could.
    DragonController* dragon = rt.FindObjectOfType<DragonController>();
    if (!dragon) return;
    const engine::Vec3 p = dragon->transform().position();
    nlohmann::ordered_json c;
    c["dragonId"] = std::string(engine::EnumName(dragon->dragonId));
    c["position"] = {p.x, p.y};
    c["target"] = dragon->target ? nlohmann::ordered_json(dragon->target->name) : nlohmann::ordered_json(nullptr);
    out["companion"] = std::move(c);
  });
  return true;
}();
}  // namespace

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::DragonRepository, "DragonRepository",
  r.Field("currentDragonId", &game::DragonRepository::currentDragonId);
  r.Field("dragons", &game::DragonRepository::dragons);)
