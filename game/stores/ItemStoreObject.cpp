/*
 * Keeps an item's purchased and selected flags in step with its saved record. LoadItemData
 * replaces the flags from the save; purchase, selection and deselection each change one flag and
 * save at once. Standard exceptions from the save system are logged and go no further. Each method
 * touches this item alone: clearing the rest of the category is the work of
 * ItemStoreRepository::SelectItem.
 */
#include "game/stores/ItemStoreObject.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "game/persistence/SaveSystem.h"
#include "game/stores/StoreFormat.h"

namespace game::ItemStore {

// A cost of 1500 reads "$1,500".
std::string ItemStoreObject::GetItemCostFormatted() const { return stores::FormatCurrency(itemCost); }

void ItemStoreObject::LoadItemData() {
  try {
    itemStoreData = SaveSystem::LoadItemStoreData(*this);
  } catch (const std::exception& e) {
    engine::Log::Error("ItemStoreObject '", itemStoreName, "': its record cannot be read: ", e.what());
    itemStoreData = {};
  }
  // Set after the try block, so a free item counts as owned even when its record could not be
  // read.
  if (isFree) itemStoreData.isPurshased = true;
}

void ItemStoreObject::PurchaseItem() {
  itemStoreData.isPurshased = true;
  SaveData();
}

void ItemStoreObject::SelectItem() {
  itemStoreData.isSelected = true;
  SaveData();
}

void ItemStoreObject::DeselectItem() {
  itemStoreData.isSelected = false;
  SaveData();
}

void ItemStoreObject::SaveData() {
  try {
    SaveSystem::SaveItemStoreData(*this);
  } catch (const std::exception& e) {
    // The flags in memory keep the change, so it holds until the record is next loaded.
    engine::Log::Error("ItemStoreObject '", itemStoreName, "': its record cannot be saved: ", e.what());
  }
}

}  // namespace game::ItemStore

using game::ItemStore::AvatarStoreObject;
using game::ItemStore::ItemStoreObject;
ENGINE_REGISTER_COMPONENT(ItemStoreObject, "ItemStore.ItemStoreObject",
  r.Field("itemStoreName", &ItemStoreObject::itemStoreName);
  r.Field("itemCost", &ItemStoreObject::itemCost);
  r.Field("isFree", &ItemStoreObject::isFree);)
ENGINE_REGISTER_COMPONENT(AvatarStoreObject, "ItemStore.AvatarStoreObject",
  r.Base<ItemStoreObject>();
  r.Field("avatarId", &AvatarStoreObject::avatarId);
  r.Field("avatarPrefab", &AvatarStoreObject::avatarPrefab);)
