#pragma once
// A store item as data: its name, price and free flag, and its saved record (purchased,
// selected) in the current slot, keyed by the item's store identifier. The item store's
// repository holds the items, one per child object. An avatar item names the template of the
// look it gives the hero.
#include <string>

#include "engine/core/Component.h"
#include "game/stores/ItemStore.h"

namespace game::ItemStore {

class ItemStoreObject : public engine::Component {
  ENGINE_CLASS(ItemStoreObject)
 public:
  std::string itemStoreName;
  int itemCost = 0;
  bool isFree = false;
  ItemStoreData itemStoreData;

  virtual int GetItemStoreId() const = 0;
  virtual ItemStoreType GetItemStoreType() const = 0;

  const ItemStoreData& GetItemStoreData() const { return itemStoreData; }
  int GetItemCost() const { return itemCost; }
  std::string GetItemCostFormatted() const;
  // Re-reads the saved record; a free item counts as purchased (in memory until next saved).
  void LoadItemData();
  bool IsSelected() const { return itemStoreData.isSelected; }
  bool IsPurchased() const { return itemStoreData.isPurshased; }
  void PurchaseItem();
  void SelectItem();
  void DeselectItem();
  void SaveData();
};

class AvatarStoreObject : public ItemStoreObject {
  ENGINE_CLASS(AvatarStoreObject)
 public:
  AvatarId avatarId = AvatarId::Shinoa;
  std::string avatarPrefab;  // the look's template path

  int GetItemStoreId() const override { return static_cast<int>(avatarId); }
  ItemStoreType GetItemStoreType() const override { return ItemStoreType::Avatar; }
  const std::string& GetAvatarPrefab() const { return avatarPrefab; }
};

}  // namespace game::ItemStore
