/*
 * Groups the store's items by category, settles which one is in use, and handles payment.
 * GetItemStoreObjects builds each category's list once in itemsDictionary, and selection works on
 * that list. BuyItem takes the balance from the money source, saves what is left and broadcasts
 * it, and StoreMoneyHolder then gives it to the hero. Selections are broadcast too, which is how
 * HeroAvatar changes its look.
 */
#include "game/stores/ItemStoreRepository.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/persistence/SaveSystem.h"

namespace game::ItemStore {

ItemStoreRepository* ItemStoreRepository::instance() {
  static engine::Ref<ItemStoreRepository> cache;
  return engine::SingletonAccess(cache, {});
}

IItemStoreGetterInfo* ItemStoreRepository::itemStoreGetterInfo() {
  // Held as a component, since the interface itself is not one, and searched for again whenever
  // the reference is empty.
  if (!_itemStoreGetterInfo)
    if (auto* found = gameObject()->runtime().FindObjectOfType<IItemStoreGetterInfo>())
      _itemStoreGetterInfo = dynamic_cast<engine::Component*>(found);
  return dynamic_cast<IItemStoreGetterInfo*>(_itemStoreGetterInfo.Get());
}

const std::vector<engine::Ref<ItemStoreObject>>& ItemStoreRepository::GetItemStoreObjects(ItemStoreType type) {
  // A list is kept once built, so items added to itemStoreObjects later do not appear in it.
  // Adding other categories to the map leaves references returned earlier valid.
  if (auto it = itemsDictionary.find(type); it != itemsDictionary.end()) return it->second;
  std::vector<engine::Ref<ItemStoreObject>> list;
  for (const auto& item : itemStoreObjects)
    if (item && (type == ItemStoreType::All || item->GetItemStoreType() == type)) list.push_back(item);
  for (const auto& item : list) item->LoadItemData();
  return itemsDictionary[type] = std::move(list);
}

const std::vector<engine::Ref<ItemStoreObject>>& ItemStoreRepository::LoadItemStoreObjects(ItemStoreType type) {
  const auto& list = GetItemStoreObjects(type);
  for (const auto& item : list)
    if (item) item->LoadItemData();
  return list;
}

ItemStoreObject* ItemStoreRepository::GetSelectedItem(ItemStoreType type) {
  const auto& list = GetItemStoreObjects(type);
  // Two passes let a selection win over an earlier purchase: with the first item purchased and the
  // third selected, the third is returned.
  for (const auto& item : list)
    if (item && item->IsSelected()) return item.Get();
  for (const auto& item : list)
    if (item && item->IsPurchased()) return item.Get();
  return nullptr;
}

void ItemStoreRepository::SelectItem(ItemStoreObject* item) {
  if (!item) return;
  // The item itself can be in this list, so it is selected after the loop; the other way round its
  // flag would be cleared again. Other categories keep their selection.
  for (const auto& other : GetItemStoreObjects(item->GetItemStoreType()))
    if (other) other->DeselectItem();
  item->SelectItem();
  gameObject()->runtime().Broadcast<IItemStoreReporter>([item](IItemStoreReporter& r) { r.OnItemSelected(item); });
}

bool ItemStoreRepository::CanBuyItem(const ItemStoreObject* item) {
  IItemStoreGetterInfo* money = itemStoreGetterInfo();
  // A price equal to the balance can be paid; without a money source nothing can.
  return item && money && money->GetUserMoney() >= item->itemCost;
}

bool ItemStoreRepository::BuyItem(ItemStoreObject* item) {
  if (!CanBuyItem(item)) return false;
  // Read before the coins are saved and the listeners told, as both can change what the source
  // answers. With 1200 and a price of 500, 700 is saved and sent.
  const int money = itemStoreGetterInfo()->GetUserMoney();
  item->PurchaseItem();
  // The balance after the price is what is kept, so a restart finds the coins spent.
  const int left = money - item->itemCost;
  try {
    SaveSystem::SaveCoins(left);
  } catch (const std::exception& e) {
    // The purchase stands, and the listeners still get the new balance.
    engine::Log::Error("ItemStoreRepository: the coins left cannot be saved: ", e.what());
  }
  gameObject()->runtime().Broadcast<IItemStoreReporter>([left, item](IItemStoreReporter& r) { r.OnItemPurchased(left, item); });
  return true;
}

void ItemStoreRepository::OpenItemStore() {
  gameObject()->runtime().Broadcast<IItemStoreReporter>([](IItemStoreReporter& r) { r.OnOpenItemStore(); });
}

void ItemStoreRepository::CloseItemStore() {
  gameObject()->runtime().Broadcast<IItemStoreReporter>([](IItemStoreReporter& r) { r.OnCloseItemStore(); });
}

}  // namespace game::ItemStore

ENGINE_REGISTER_COMPONENT(game::ItemStore::ItemStoreRepository, "ItemStore.ItemStoreRepository",
  r.Field("itemStoreObjects", &game::ItemStore::ItemStoreRepository::itemStoreObjects);)
