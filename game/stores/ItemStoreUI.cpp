/*
 * Runs a store page from opening to its own destruction. OpenStore loads the category's items and
 * hands over to the subclass through OnLoadStore; the paging clicks move itemStoreIndex, and
 * GetCurrentItemStore turns it into currentItem and redraws the controls. Buying and selecting go
 * through ItemStoreRepository. Closing, by selection, button or Cancel, passes through HideStore.
 */
#include "game/stores/ItemStoreUI.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/economy/EconomyServices.h"
#include "game/stores/ItemStoreRepository.h"
#include "game/ui/Focus.h"

namespace game::ItemStore {

// One flag shared by all store pages. StoreScreen reads it to leave Cancel to the page on top, and
// OpenAvatarStore reads it so as not to open a page twice.
bool ItemStoreUI::storeIsOpen = false;

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void ItemStoreUI::OpenStore() {
  storeIsOpen = true;
  itemStoreIndex = 0;
  economy::PlaySfx(openStoreSfx);
  _modal.Lock(gameObject());
  if (canvasFadeEffect) {
    canvasFadeEffect->gameObject()->SetActive(true);
    canvasFadeEffect->FadeIn();
  }
  ItemStoreRepository* repo = ItemStoreRepository::instance();
  // Records are read again on each opening, and the page works on its own copy of the list.
  itemStoreObjects = repo ? repo->LoadItemStoreObjects(itemStoreType) : std::vector<engine::Ref<ItemStoreObject>>{};
  if (repo) repo->OpenItemStore();
  // Last, because the subclass asks for the current item here and needs the list and index in
  // place.
  OnLoadStore();
}

ItemStoreObject* ItemStoreUI::GetCurrentItemStore() {
  // An empty category has index 0 and size 0, so it is out of range and gives null.
  const bool inRange = itemStoreIndex >= 0 && itemStoreIndex < static_cast<int>(itemStoreObjects.size());
  currentItem = inRange ? itemStoreObjects[static_cast<size_t>(itemStoreIndex)] : engine::Ref<ItemStoreObject>{};
  UpdateItemUI();
  return currentItem.Get();
}

void ItemStoreUI::UpdateItemUI() {
  ItemStoreObject* item = currentItem.Get();
  if (!item) {
    for (const auto* go : {&buyButton, &cannotBuyMessage, &selectButton, &itemCostHolder}) Show(*go, false);
    return;
  }
  ItemStoreRepository* repo = ItemStoreRepository::instance();
  const bool b = repo && repo->CanBuyItem(item);
  const bool p = item->IsPurchased(), s = item->IsSelected();
  // At most one of the three shows: buy for an affordable item not owned, the message for one too
  // dear, select for an owned one not in use. The item in use shows none, and an owned item hides
  // its price.
  Show(buyButton, !p && b);
  Show(cannotBuyMessage, !p && !b);
  Show(selectButton, p && !s);
  Show(itemCostHolder, !p);
  if (itemCostText) itemCostText->text = item->GetItemCostFormatted();
  FocusPage(gameObject(), nullptr);
}

void ItemStoreUI::OnNextItemClick() {
  economy::PlaySfx(changeItemSfx);
  const int n = static_cast<int>(itemStoreObjects.size());
  // With 3 items, index 2 goes to 0. An empty list stays at 0, as 1 >= 0 holds.
  itemStoreIndex = itemStoreIndex + 1 >= n ? 0 : itemStoreIndex + 1;
  OnChangeItemStoreObject(GetCurrentItemStore());
}

void ItemStoreUI::OnPrevItemClick() {
  economy::PlaySfx(changeItemSfx);
  const int n = static_cast<int>(itemStoreObjects.size());
  // With 3 items, index 0 goes to 2. The max keeps an empty list at 0 instead of -1.
  itemStoreIndex = itemStoreIndex - 1 < 0 ? std::max(n - 1, 0) : itemStoreIndex - 1;
  OnChangeItemStoreObject(GetCurrentItemStore());
}

void ItemStoreUI::OnBuyItemClick() {
  economy::PlaySfx(purchaseSfx);
  ItemStoreRepository* repo = ItemStoreRepository::instance();
  const bool bought = repo && currentItem && repo->BuyItem(currentItem.Get());
  engine::Log::Info(bought ? "sucess" : "CREDITOS INSUFICIENTES");
  UpdateItemUI();
}

void ItemStoreUI::OnSelectItemClick() {
  economy::PlaySfx(selectSfx);
  if (ItemStoreRepository* repo = ItemStoreRepository::instance(); repo && currentItem) repo->SelectItem(currentItem.Get());
  UpdateItemUI();
  HideStore();
}

void ItemStoreUI::HideStore() {
  // A second click or Cancel during the fade must not start another closing. The flag stays set,
  // since the routine ends by destroying the page.
  if (_closing) return;
  _closing = true;
  StartRoutine(_HideStore());
}

engine::Routine ItemStoreUI::_HideStore() {
  economy::PlaySfx(closeStoreSfx);
  // Cleared before the fade, so Update stops reacting to Cancel at once.
  storeIsOpen = false;
  itemStoreIndex = 0;
  OnHideStore();
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
  if (ItemStoreRepository* repo = ItemStoreRepository::instance()) repo->CloseItemStore();
  // Pages underneath stay locked until the fade is over. Destroying comes last, as the steps
  // before it still use this object; the Unlock in OnDestroy then finds an empty list, and covers
  // a page destroyed in some other way.
  _modal.Unlock();
  gameObject()->runtime().Destroy(gameObject());
}

void ItemStoreUI::Update() {
  engine::Input* input = engine::Input::Current();
  if (storeIsOpen && input && input->GetButtonDown("Cancel")) HideStore();
}

}  // namespace game::ItemStore

using game::ItemStore::ItemStoreUI;
ENGINE_REGISTER_COMPONENT(ItemStoreUI, "ItemStore.ItemStoreUI",
  r.Field("buyButton", &ItemStoreUI::buyButton);
  r.Field("cannotBuyMessage", &ItemStoreUI::cannotBuyMessage);
  r.Field("selectButton", &ItemStoreUI::selectButton);
  r.Field("itemCostHolder", &ItemStoreUI::itemCostHolder);
  r.Field("itemCostText", &ItemStoreUI::itemCostText);
  r.Field("canvasFadeEffect", &ItemStoreUI::canvasFadeEffect);
  r.Field("itemStoreType", &ItemStoreUI::itemStoreType);
  r.Field("purchaseSfx", &ItemStoreUI::purchaseSfx);
  r.Field("changeItemSfx", &ItemStoreUI::changeItemSfx);
  r.Field("selectSfx", &ItemStoreUI::selectSfx);
  r.Field("openStoreSfx", &ItemStoreUI::openStoreSfx);
  r.Field("closeStoreSfx", &ItemStoreUI::closeStoreSfx);)
