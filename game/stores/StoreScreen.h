#pragma once
// StoreScreen: the dragon store. A carousel of the dragons, cheapest first, with each one's
// name, picture and price; an owned dragon can be chosen ("Seleccionar", or "Seleccionado" for
// the one flying now), another bought when the hero's gold covers its price. While it is open
// the game is in the store state and the hero stands still; the companion changes when it
// closes. Searched on every access, created from "UI/Screens/StoreScreen" (each opening makes
// a new one), survives scene loads until it closes.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/DragonObject.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/stores/ModalPage.h"
#include "game/ui/UIImageAnimation.h"

namespace game {

class StoreScreen : public engine::Component {
  ENGINE_CLASS(StoreScreen)
 public:
  static StoreScreen* instance();

  int currentDragonIndex = 0;
  engine::Ref<DragonObject> currentDragonObject;
  std::vector<engine::Ref<DragonObject>> dragonsStore;
  engine::Ref<engine::Image> buyButtonImage;
  engine::Ref<engine::Image> selectButtonImage;
  engine::Ref<engine::Text> selectButtonText;
  engine::Ref<engine::GameObject> buyButton;
  engine::Ref<engine::GameObject> selectButton;
  engine::Ref<UIImageAnimation> dragonAnimator;
  engine::Ref<engine::Text> dragonNameText;
  engine::Ref<engine::Text> dragonCostText;
  engine::Ref<engine::GameObject> costInfoContainer;
  bool canBuy = false;
  bool storeIsActive = false;
  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  engine::AudioClipHandle buttonSfx, buySfx, errSfx, selectSfx;
  engine::Ref<engine::Image> dragonImage;

  // The hero's gold (0 without a hero).
  int playerCoins() const;

  void ShowScreen();
  void HideScreen();
  void NextDragon();
  void PrevDragon();
  void BuyDragon();
  void SelectDragon();
  void UpdateDragonInfo();

  void Awake() override;
  void Update() override;
  void OnDestroy() override { _modal.Unlock(); }

 private:
  engine::Routine _ShowScreen();
  engine::Routine _HideScreen();
  engine::Routine _Purchase();
  void _Focus();
  bool _closing = false;
  stores::ModalPage _modal;
};

}  // namespace game
