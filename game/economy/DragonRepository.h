#pragma once
// DragonRepository: every dragon of the game, and the companion now beside the hero. It makes
// the saved choice fly beside the hero when the hero appears, when the repository appears in a
// level, and when the store closes. Searched on every access, created from
// "Store/DragonRepository", survives scene loads.
#include <vector>

#include "engine/core/Component.h"
#include "game/economy/DragonObject.h"
#include "game/flow/Reporters.h"

namespace game {

class DragonRepository : public engine::Component, public IStoreScreenReporter, public ISceneStateReporter {
  ENGINE_CLASS(DragonRepository)
 public:
  static DragonRepository* instance();

  DragonId currentDragonId = DragonId::None;
  std::vector<engine::Ref<DragonObject>> dragons;
  engine::Ref<engine::GameObject> currentDragonGameObject;
  bool dragonBorned = false;

  // Cheapest first; equal prices keep the list's order.
  std::vector<DragonObject*> GetDragons() const;
  DragonObject* GetDragon(DragonId dragonId) const;
  static void SaveCurrentDragon(const DragonObject* dragonObject);
  // The saved choice (null for none or an unknown identifier).
  DragonObject* LoadCurrentDragon();
  // Puts the saved choice, when owned, beside the hero; nothing without a hero. With no owned
  // choice saved (a new game in the same run), the companion alive goes.
  void BornDragon();

  void OnHideStore() override { BornDragon(); }
  void OnShowStore() override {}
  void OnBuy() override {}
  void OnLoadSceneStart() override {}
  // The companion follows the save of the level arrived in (a new game clears the slot).
  void OnNewSceneLoaded() override;

  void Awake() override;
};

}  // namespace game
