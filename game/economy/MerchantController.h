#pragma once
// A merchant standing in a level: while the hero is near, the attack button opens the dragon
// store instead of swinging the sword.
#include "engine/core/Component.h"
#include "game/flow/Reporters.h"
#include "game/player/LayerChecker.h"

namespace game {

class MerchantController : public engine::Component, public IStoreScreenReporter {
  ENGINE_CLASS(MerchantController)
 public:
  engine::Ref<LayerChecker> playerChecker;
  bool storeIsOpen = false;
  bool playerNear = false;
  bool storeButtonPressed = false;
  engine::Ref<engine::GameObject> hint;  // shown while the hero is near (optional)

  void OnHideStore() override { storeIsOpen = false; }
  void OnShowStore() override;
  void OnBuy() override {}

  void Awake() override;
  void Update() override;
};

}  // namespace game
