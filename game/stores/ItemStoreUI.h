#pragma once
// ItemStoreUI: a store page for one category of items. It pages through the items (wrapping
// at both ends), shows the buy button or the "cannot buy" message with the price for an item
// not owned, the select button for an owned one not in use; selecting closes the page. The
// index restarts at 0 on every opening. An empty category shows no item and no controls.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/stores/ItemStoreObject.h"
#include "game/stores/ModalPage.h"

namespace game::ItemStore {

class ItemStoreUI : public engine::Component {
  ENGINE_CLASS(ItemStoreUI)
 public:
  engine::Ref<engine::GameObject> buyButton;
  engine::Ref<engine::GameObject> cannotBuyMessage;
  engine::Ref<engine::GameObject> selectButton;
  engine::Ref<engine::GameObject> itemCostHolder;
  engine::Ref<engine::Text> itemCostText;
  engine::Ref<CanvasFadeEffect> canvasFadeEffect;
  ItemStoreType itemStoreType = ItemStoreType::All;
  std::vector<engine::Ref<ItemStoreObject>> itemStoreObjects;
  engine::Ref<ItemStoreObject> currentItem;
  int itemStoreIndex = 0;
  engine::AudioClipHandle purchaseSfx, changeItemSfx, selectSfx, openStoreSfx, closeStoreSfx;
  static bool storeIsOpen;

  virtual void OnChangeItemStoreObject(ItemStoreObject* itemStoreObject) = 0;
  virtual void OnLoadStore() = 0;
  virtual void OnHideStore() = 0;

  void OpenStore();
  void HideStore();
  void OnBuyItemClick();
  void OnSelectItemClick();
  void OnNextItemClick();
  void OnPrevItemClick();
  // The item at the index (null for an empty category), with the controls refreshed.
  ItemStoreObject* GetCurrentItemStore();
  void UpdateItemUI();

  void Update() override;
  void OnDestroy() override { _modal.Unlock(); }

 private:
  engine::Routine _HideStore();
  bool _closing = false;
  stores::ModalPage _modal;
};

}  // namespace game::ItemStore
