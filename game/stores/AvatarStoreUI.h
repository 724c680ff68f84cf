#pragma once
// AvatarStoreUI: the store page of the avatars. Browsing shows each avatar through the first
// active avatar display; closing shows the one in use again. Searched while none is held,
// else created from "UI/AvatarStoreUI".
#include "game/stores/ItemStoreUI.h"

namespace game::ItemStore {

class AvatarStoreUI : public ItemStoreUI {
  ENGINE_CLASS(AvatarStoreUI)
 public:
  static AvatarStoreUI* instance();

  engine::Ref<AvatarStoreObject> currentAvatar;
  engine::Ref<engine::Component> avatarLoader;  // an IAvatarLoader
  engine::Ref<engine::Text> avatarNameText;     // the avatar shown (optional)

  void OnChangeItemStoreObject(ItemStoreObject* itemStoreObject) override;
  void OnLoadStore() override;
  void OnHideStore() override;

 private:
  void _Show(ItemStoreObject* item);
};

// Where the hero's money lives for the item store: the hero's gold (the saved coins on the
// title page, where there is no hero). A purchase's balance becomes the hero's gold.
class StoreMoneyHolder : public engine::Component, public IItemStoreGetterInfo, public IItemStoreReporter {
  ENGINE_CLASS(StoreMoneyHolder)
 public:
  int GetUserMoney() override;
  void OnItemPurchased(int userMoney, ItemStoreObject* itemStoreObject) override;
  void OnItemSelected(ItemStoreObject*) override {}
  void OnOpenItemStore() override {}
  void OnCloseItemStore() override {}
};

// A button that opens the avatar store ("OpenAvatarStore.Open").
class OpenAvatarStore : public engine::Component {
  ENGINE_CLASS(OpenAvatarStore)
 public:
  void Open();
};

}  // namespace game::ItemStore
