#pragma once
// ItemStoreRepository: the store items by category, and their selection and purchase. The
// money is whatever active component answers IItemStoreGetterInfo (the hero's gold, see
// StoreMoneyHolder); a purchase saves the balance after the price. Searched while none is
// held, never created: the item store's template brings one.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/stores/ItemStoreObject.h"

namespace game::ItemStore {

class ItemStoreRepository : public engine::Component {
  ENGINE_CLASS(ItemStoreRepository)
 public:
  static ItemStoreRepository* instance();

  std::vector<engine::Ref<ItemStoreObject>> itemStoreObjects;
  std::map<ItemStoreType, std::vector<engine::Ref<ItemStoreObject>>> itemsDictionary;
  engine::Ref<engine::Component> _itemStoreGetterInfo;  // the money source, once found

  IItemStoreGetterInfo* itemStoreGetterInfo();
  // The category's items in list order, their records read on the first request.
  const std::vector<engine::Ref<ItemStoreObject>>& GetItemStoreObjects(ItemStoreType type);
  // The same list with every record read again.
  const std::vector<engine::Ref<ItemStoreObject>>& LoadItemStoreObjects(ItemStoreType type);
  // The first selected item, else the first purchased one, else null.
  ItemStoreObject* GetSelectedItem(ItemStoreType type);
  void SelectItem(ItemStoreObject* item);
  bool CanBuyItem(const ItemStoreObject* item);
  bool BuyItem(ItemStoreObject* item);
  void OpenItemStore();
  void CloseItemStore();
};

}  // namespace game::ItemStore
