/*
 * Fills in the hooks that ItemStoreUI leaves open, ties the store to the hero's gold, and
 * registers the button actions. OpenStore ends in OnLoadStore, paging runs OnChangeItemStoreObject
 * and closing runs OnHideStore; each of them ends in _Show, which passes the avatar to the display
 * and the name text.
 */
#include "game/stores/AvatarStoreUI.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/PlayerController.h"
#include "game/stores/ItemStoreRepository.h"
#include "game/ui/OnClickCall.h"

namespace game::ItemStore {

AvatarStoreUI* AvatarStoreUI::instance() {
  static engine::Ref<AvatarStoreUI> cache;
  return engine::SingletonAccess(cache, {.templatePath = "UI/AvatarStoreUI"});
}

// A null item, or one that is not an avatar, clears the name but leaves the display on its last
// look.
void AvatarStoreUI::_Show(ItemStoreObject* item) {
  currentAvatar = dynamic_cast<AvatarStoreObject*>(item);
  auto* loader = dynamic_cast<IAvatarLoader*>(avatarLoader.Get());
  if (loader && currentAvatar) loader->LoadAvatarPrefab(currentAvatar->GetAvatarPrefab());
  if (avatarNameText) avatarNameText->text = currentAvatar ? currentAvatar->itemStoreName : std::string();
}

void AvatarStoreUI::OnLoadStore() {
  avatarLoader.Reset();
  if (auto* found = gameObject()->runtime().FindObjectOfType<IAvatarLoader>())
    avatarLoader = dynamic_cast<engine::Component*>(found);
  _Show(GetCurrentItemStore());
}

void AvatarStoreUI::OnChangeItemStoreObject(ItemStoreObject* /*itemStoreObject*/) { _Show(GetCurrentItemStore()); }

// Runs before the fade-out. The avatar browsed last need not be the one in use, so the display
// goes back to the repository's choice.
void AvatarStoreUI::OnHideStore() {
  ItemStoreRepository* repo = ItemStoreRepository::instance();
  _Show(repo ? repo->GetSelectedItem(itemStoreType) : nullptr);
}

int StoreMoneyHolder::GetUserMoney() {
  if (PlayerController* hero = PlayerController::instance()) return hero->gold();
  try {
    return SaveSystem::LoadCoins();
  } catch (const std::exception& e) {
    engine::Log::Error("StoreMoneyHolder: the saved coins cannot be read: ", e.what());
    // Counting as 0 coins leaves every item with a price above 0 unaffordable while the save
    // cannot be read.
    return 0;
  }
}

void StoreMoneyHolder::OnItemPurchased(int userMoney, ItemStoreObject* /*itemStoreObject*/) {
  // The balance is set, not subtracted: 1200 gold less a price of 500 arrives here as 700. With no
  // hero, the coins saved by BuyItem are what keeps it.
  if (PlayerController* hero = PlayerController::instance()) hero->SetGold(userMoney);
}

void OpenAvatarStore::Open() {
  if (AvatarStoreUI* store = AvatarStoreUI::instance(); store && !ItemStoreUI::storeIsOpen) store->OpenStore();
}

}  // namespace game::ItemStore

using namespace game::ItemStore;
ENGINE_REGISTER_COMPONENT(AvatarStoreUI, "ItemStore.AvatarStoreUI",
  r.Base<ItemStoreUI>();
  r.Field("avatarNameText", &AvatarStoreUI::avatarNameText);)
ENGINE_REGISTER_COMPONENT(StoreMoneyHolder, "ItemStore.StoreMoneyHolder", (void)r;)
ENGINE_REGISTER_COMPONENT(OpenAvatarStore, "ItemStore.OpenAvatarStore", (void)r;)

namespace {
// The page's buttons name the avatar page's class; the operations are the store page's.
void BindPageAction(const char* name, void (ItemStoreUI::*operation)()) {
  game::UIActions::Register(std::string(AvatarStoreUI::kClassName) + "." + name, [operation](engine::Component& c) {
    if (auto* page = dynamic_cast<ItemStoreUI*>(&c)) (page->*operation)();
  });
}

// The constant exists for its initializer, which makes the registrations during static
// initialization.
const bool kActions = [] {
  BindPageAction("OnBuyItemClick", &ItemStoreUI::OnBuyItemClick);
  BindPageAction("OnSelectItemClick", &ItemStoreUI::OnSelectItemClick);
  BindPageAction("OnNextItemClick", &ItemStoreUI::OnNextItemClick);
  BindPageAction("OnPrevItemClick", &ItemStoreUI::OnPrevItemClick);
  BindPageAction("HideStore", &ItemStoreUI::HideStore);
  game::BindAction<OpenAvatarStore, &OpenAvatarStore::Open>("Open");
  return true;
}();
}  // namespace
