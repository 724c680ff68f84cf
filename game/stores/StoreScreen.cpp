/*
 * Runs the dragon store: browsing, buying and choosing a dragon, and the screen's fades. Awake
 * collects the dragons and switches the game to its store state; NextDragon and PrevDragon move
 * currentDragonIndex, and UpdateDragonInfo redraws everything from it. That method also sets
 * currentDragonObject and canBuy, which the buy and select actions rely on, so it has to run after
 * each change of index, ownership or choice. ShowScreen and HideScreen lock and release the pages
 * underneath, and closing ends with the screen's destruction.
 */
#include "game/stores/StoreScreen.h"

#include "game/stores/ItemStoreUI.h"
#include "game/stores/StoreFormat.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/economy/DragonRepository.h"
#include "game/economy/EconomyServices.h"
#include "game/flow/GameManager.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"
#include "game/persistence/SaveSystem.h"
#include "game/player/JoysticksUIController.h"
#include "game/player/PlayerController.h"
#include "game/ui/OnClickCall.h"

namespace game {

namespace {
constexpr engine::Color kGray{0.55f, 0.55f, 0.55f, 1}, kWhite{1, 1, 1, 1}, kRed{0.85f, 0.2f, 0.2f, 1},
    kGreen{0.25f, 0.7f, 0.3f, 1};

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

template <class F>
void TellReporters(engine::Runtime& rt, F&& f) {
  rt.Broadcast<IStoreScreenReporter>(f);
}
}  // namespace

StoreScreen* StoreScreen::instance() {
  static engine::Ref<StoreScreen> cache;
  return engine::SingletonAccess(cache,
                                 {.searchEveryAccess = true, .templatePath = "UI/Screens/StoreScreen", .surviveLoads = true});
}

int StoreScreen::playerCoins() const {
  PlayerController* hero = PlayerController::instance();
  // Without a hero this is 0, so a dragon with a price above 0 cannot be bought; the saved coins
  // are not consulted here, unlike in StoreMoneyHolder.
  return hero ? hero->gold() : 0;
}

void StoreScreen::Awake() {
  dragonsStore.clear();
  if (DragonRepository* repo = DragonRepository::instance())
    for (DragonObject* d : repo->GetDragons()) dragonsStore.emplace_back(d);
  // Undone in _HideScreen, which sets the in-game state and shows the controls again.
  if (GameManager* gm = GameManager::instance()) gm->SetInStore();
  if (ITouchControls* controls = ServiceLink<ITouchControls>::Get()) controls->HideControls();
  UpdateDragonInfo();
}

void StoreScreen::UpdateDragonInfo() {
  // Covers an empty list too, for which PrevDragon leaves the index at -1. The screen then keeps
  // what it showed before.
  if (currentDragonIndex < 0 || currentDragonIndex >= static_cast<int>(dragonsStore.size())) return;
  DragonObject* d = dragonsStore[static_cast<size_t>(currentDragonIndex)].Get();
  if (!d) return;
  currentDragonObject = d;
  if (dragonNameText) dragonNameText->text = std::string(engine::EnumName(d->dragonId));
  if (dragonAnimator && !d->animator.empty()) {
    // The text before '#' names the animator and the text after it what to play: "Red#Fly" plays
    // "Fly" of "Red", while "Red" alone plays "Idle".
    const size_t hash = d->animator.find('#');
    dragonAnimator->Play(d->animator.substr(0, hash), hash == std::string::npos ? "Idle" : d->animator.substr(hash + 1));
  }
  // A cost of 1000 reads "1,000.00".
  if (dragonCostText) dragonCostText->text = stores::FormatNumber(d->dragonCost);
  if (dragonImage) {
    dragonImage->sprite = d->dragonSprite;
    // Set together with the sprite, so the tint of the dragon shown before does not carry over.
    dragonImage->color = d->tint;
  }
  if (d->IsUnlocked()) {
    SetActive(selectButton, true);
    DragonId saved = DragonId::None;
    try {
      saved = SaveSystem::LoadCurrentDragon();
    } catch (const std::exception& e) {
      // `saved` stays None, so a dragon with a real id is drawn as not chosen and can still be
      // selected.
      engine::Log::Error("StoreScreen: the chosen dragon cannot be read: ", e.what());
    }
    const bool chosen = saved == d->dragonId;
    if (selectButtonImage) selectButtonImage->color = chosen ? kGray : kWhite;
    if (selectButtonText) selectButtonText->text = chosen ? "Seleccionado" : "Seleccionar";
    SetActive(costInfoContainer, false);
    SetActive(buyButton, false);
  } else {
    SetActive(buyButton, true);
    SetActive(selectButton, false);
    // Refreshed for locked dragons only; for an unlocked one it keeps an older value, which is why
    // BuyDragon also tests IsUnlocked. Gold equal to the cost is enough.
    canBuy = playerCoins() >= d->dragonCost;
    if (buyButtonImage) buyButtonImage->color = canBuy ? kGreen : kRed;
    SetActive(costInfoContainer, true);
  }
  // After the buttons have been switched, because _Focus picks by which of them is active.
  _Focus();
}

void StoreScreen::_Focus() {
  engine::UISystem* ui = engine::UISystem::Current();
  if (!ui) return;
  // UpdateDragonInfo leaves one of the two on, so the first active one is the right target. While
  // _Purchase has both hidden, the selection is left alone.
  for (const auto& go : {buyButton, selectButton})
    if (go && go->activeInHierarchy())
      if (auto* b = go->GetComponent<engine::Button>()) return ui->SetSelected(b);
}

void StoreScreen::NextDragon() {
  economy::PlaySfx(buttonSfx);
  const int n = static_cast<int>(dragonsStore.size());
  // With 4 dragons, index 3 goes to 0. From the -1 that PrevDragon gives an empty list, it returns
  // to 0.
  currentDragonIndex = currentDragonIndex + 1 >= n ? 0 : currentDragonIndex + 1;
  UpdateDragonInfo();
}

void StoreScreen::PrevDragon() {
  economy::PlaySfx(buttonSfx);
  const int n = static_cast<int>(dragonsStore.size());
  // With 4 dragons, index 0 goes to 3.
  currentDragonIndex = currentDragonIndex - 1 < 0 ? n - 1 : currentDragonIndex - 1;
  UpdateDragonInfo();
}

void StoreScreen::BuyDragon() {
  // canBuy was worked out when the dragon was last drawn, not at the click.
  if (!canBuy || !currentDragonObject || currentDragonObject->IsUnlocked()) {
    economy::PlaySfx(errSfx);
    return;
  }
  economy::PlaySfx(buySfx);
  StartRoutine(_Purchase());
}

engine::Routine StoreScreen::_Purchase() {
  // Cleared first, so another buy click during the wait below gets the error sound instead of a
  // second purchase.
  canBuy = false;
  // The price was checked against the hero's gold, so that is the figure it comes off: the
  // gold gathered since the last save is saved first.
  try {
    SaveSystem::SaveCoins(playerCoins());
  } catch (const std::exception& e) {
    // A failed save is only logged; the unlocking goes on.
    engine::Log::Error("StoreScreen: the coins cannot be saved: ", e.what());
  }
  if (currentDragonObject) currentDragonObject->Unlock();
  TellReporters(gameObject()->runtime(), [](IStoreScreenReporter& r) { r.OnBuy(); });
  SetActive(buyButton, false);
  SetActive(selectButton, false);
  // Both buttons stay hidden for 1.2 seconds after the purchase, unless paging redraws them
  // sooner. The redraw then shows the select button if the dragon on screen is unlocked.
  co_await engine::WaitForSeconds(1.2f);
  UpdateDragonInfo();
}

void StoreScreen::SelectDragon() {
  if (!currentDragonObject || !currentDragonObject->IsUnlocked()) return;
  economy::PlaySfx(selectSfx);
  // Saved before the redraw, because UpdateDragonInfo reads the choice back from the save to grey
  // the button and change its text.
  DragonRepository::SaveCurrentDragon(currentDragonObject.Get());
  UpdateDragonInfo();
}

void StoreScreen::ShowScreen() {
  if (storeIsActive) return;
  if (canvasFadeEffect) canvasFadeEffect->Hide();
  // Locked before the fade-in starts, so the pages underneath take no input while it runs.
  _modal.Lock(gameObject());
  StartRoutine(_ShowScreen());
}

engine::Routine StoreScreen::_ShowScreen() {
  TellReporters(gameObject()->runtime(), [](IStoreScreenReporter& r) { r.OnShowStore(); });
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
  // Set only once the fade-in is done; until then Update ignores Cancel.
  storeIsActive = true;
  _Focus();
}

void StoreScreen::HideScreen() {
  // Lets one closing run at a time. Nothing resets the flag, as the routine destroys the screen.
  if (_closing) return;
  _closing = true;
  StartRoutine(_HideScreen());
}

engine::Routine StoreScreen::_HideScreen() {
  // The game state and the touch controls come back before the fade-out, while the pages
  // underneath are released only after it.
  if (GameManager* gm = GameManager::instance()) gm->SetInGame();
  // The search is by interface, but only a JoysticksUIController is shown again; with other
  // controls, or none, the cast gives null and the step is skipped.
  if (auto* controls = dynamic_cast<JoysticksUIController*>(engine::Runtime::Current().FindObjectOfType<ITouchControls>()))
    controls->ShowControls();
  economy::PlaySfx(buttonSfx);
  TellReporters(gameObject()->runtime(), [](IStoreScreenReporter& r) { r.OnHideStore(); });
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
  _modal.Unlock();
  // Last, since the fade and the unlocking still need this object.
  gameObject()->runtime().Destroy(gameObject());
}

void StoreScreen::Update() {
  engine::Input* input = engine::Input::Current();
  // Escape closes the avatar page first when it is open over the store.
  if (storeIsActive && !ItemStore::ItemStoreUI::storeIsOpen && input && input->GetButtonDown("Cancel")) HideScreen();
}

}  // namespace game

// Registers the references, images and sounds a template can set. The dragon list, the index and
// the flags are left out, because Awake and the methods above fill them while the screen runs.
ENGINE_REGISTER_COMPONENT(game::StoreScreen, "StoreScreen",
  using S = game::StoreScreen;
  r.Field("buyButtonImage", &S::buyButtonImage);
  r.Field("selectButtonImage", &S::selectButtonImage);
  r.Field("selectButtonText", &S::selectButtonText);
  r.Field("buyButton", &S::buyButton);
  r.Field("selectButton", &S::selectButton);
  r.Field("dragonAnimator", &S::dragonAnimator);
  r.Field("dragonNameText", &S::dragonNameText);
  r.Field("dragonCostText", &S::dragonCostText);
  r.Field("costInfoContainer", &S::costInfoContainer);
  r.Field("canvasFadeEffect", &S::canvasFadeEffect);
  r.Field("buttonSfx", &S::buttonSfx);
  r.Field("buySfx", &S::buySfx);
  r.Field("errSfx", &S::errSfx);
  r.Field("selectSfx", &S::selectSfx);
  r.Field("dragonImage", &S::dragonImage);)

namespace {
// Runs during static initialization to tie the button names to the methods. ShowScreen is not
// among them, so it has to be called from code.
const bool kActions = [] {
  using S = game::StoreScreen;
  game::BindAction<S, &S::NextDragon>("NextDragon");
  game::BindAction<S, &S::PrevDragon>("PrevDragon");
  game::BindAction<S, &S::BuyDragon>("BuyDragon");
  game::BindAction<S, &S::SelectDragon>("SelectDragon");
  game::BindAction<S, &S::HideScreen>("HideScreen");
  return true;
}();
}
