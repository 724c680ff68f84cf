// The stores: the dragon store buys with the hero's gold and saves what is left, pages round
// both ends, and swaps the companion only when it closes; the item store buys and selects
// avatars with the hero's gold, shows nothing for an empty category, and the hero wears the
// avatar chosen. Purchases and choices are checked in the save records and after a restart
// (a new run on a copy of the save folder).
#include <gtest/gtest.h>

#include <filesystem>

#include "BuildPaths.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "game/economy/DragonController.h"
#include "game/economy/DragonRepository.h"
#include "game/persistence/SaveSystem.h"
#include "game/stores/AvatarStoreUI.h"
#include "game/stores/ItemStoreRepository.h"
#include "game/stores/StoreScreen.h"
#include "game/ui/Texts.h"
#include "support/GameTestWorld.h"

namespace stores_test {
namespace {

using namespace engine;
using namespace game;
using namespace game::ItemStore;
namespace fs = std::filesystem;

// A test world whose save folder can be carried over to another one. The portal lookup is static
// and would outlive the world, so the destructor clears it; its body runs before the base class
// takes the world down.
struct StoreWorld : test_support::GameTestWorld {
  StoreWorld() : GameTestWorld({.seed = 5, .standInHud = true}) {}
  ~StoreWorld() { PlayerController::SetCurrentPortalLookup(nullptr); }
  // The saves of this run become those of the next one.
  void CopySavesTo(const std::string& folder) const {
    // Without overwrite_existing the copy would throw on the first file that both folders have.
    fs::copy(data.path(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Call this before the hero is spawned: his gold and companion come from the saves at that
  // point, as the restart tests rely on.
  void TakeSavesFrom(const std::string& folder) {
    fs::copy(folder, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Lays a floor, spawns the hero on it and then sets his gold, which replaces any amount he
  // loaded from the saves. The saved total is not written here, so a test that needs one calls
  // SaveCoins itself.
  PlayerController* Hero(int gold) {
    Floor({-20, -20}, {20, 20});
    PlayerController* hero = SpawnHero({0, 0});
    if (hero) hero->SetGold(gold);
    return hero;
  }
  DragonController* Companion() { return rt.FindObjectOfType<DragonController>(); }
};

struct DragonStore : ::testing::Test {
  StoreWorld world;
  StoreScreen* Open() {
    StoreScreen* store = StoreScreen::instance();
    EXPECT_NE(store, nullptr);
    store->ShowScreen();
    world.Seconds(0.5f);
    return store;
  }
};

TEST_F(DragonStore, BuyingChecksAndSpendsTheHerosGoldAndSavesWhatIsLeft) {
  // One row: the gold in hand, the saved total, whether the purchase should go through, and the
  // gold left in hand afterwards.
  struct Case {
    int gold, saved;
    bool bought;
    int left;
  };
  // The cheapest dragon costs 20. The saved total lags behind gold picked up since the hero's
  // last placement; the price comes off the gold it was checked against.
  const Case cases[] = {{19, 19, false, 19}, {20, 0, true, 0}, {50, 10, true, 30}};
  // The rows stand for one coin short, the exact price, and a saved total too small to pay. In the
  // last, 50 in hand less 20 leaves 30; had the price been checked against the saved 10, the
  // purchase would have been refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gold << " gold, " << c.saved << " saved");
    // Each row gets a world and save folder of its own, so a dragon unlocked in one row is not
    // already owned in the next.
    StoreWorld w;
    PlayerController* hero = w.Hero(c.gold);
    // Written separately from the hero's gold, so that the two totals can differ as the row asks.
    SaveSystem::SaveCoins(c.saved);
    StoreScreen* store = StoreScreen::instance();
    store->ShowScreen();
    w.Seconds(0.5f);
    ASSERT_TRUE(store->currentDragonObject);
    EXPECT_EQ(store->currentDragonObject->dragonId, DragonId::Blaster);
    EXPECT_EQ(store->dragonCostText->text, "20.00");
    EXPECT_EQ(store->canBuy, c.bought);
    store->BuyDragon();
    w.Seconds(1.5f);
    EXPECT_EQ(SaveSystem::LoadDragonIsUnlocked(DragonId::Blaster), c.bought);
    // A refused purchase leaves the saved total alone. A completed one replaces it with the hero's
    // remaining gold, so in the last row the record goes up from 10 to 30.
    EXPECT_EQ(SaveSystem::LoadCoins(), c.bought ? c.left : c.saved);
    EXPECT_EQ(hero->gold(), c.left);
    EXPECT_EQ(store->selectButton->activeSelf(), c.bought);
    EXPECT_EQ(store->buyButton->activeSelf(), !c.bought);
  }
}

TEST_F(DragonStore, PagingWrapsFromTheDearestToTheCheapestAndBack) {
  world.Hero(0);
  StoreScreen* store = Open();
  ASSERT_EQ(store->dragonsStore.size(), 12u);
  // Compares neighbours from the second dragon on. Equal prices are allowed, and the ascending
  // order is what makes the two ends of the list the cheapest and the dearest.
  for (size_t i = 1; i < store->dragonsStore.size(); ++i)
    EXPECT_LE(store->dragonsStore[i - 1]->dragonCost, store->dragonsStore[i]->dragonCost);
  // The store opens on the first of the 12 dragons, so one step back wraps to the last, and the
  // step forward after it wraps to index 0 again.
  store->PrevDragon();
  EXPECT_EQ(store->currentDragonObject->dragonId, DragonId::Void);
  EXPECT_EQ(store->dragonNameText->text, "Void");
  EXPECT_EQ(store->dragonCostText->text, "1,000.00");
  EXPECT_FALSE(store->canBuy);
  store->NextDragon();
  EXPECT_EQ(store->currentDragonIndex, 0);
  EXPECT_EQ(store->currentDragonObject->dragonId, DragonId::Blaster);
}

TEST_F(DragonStore, TheStoreHoldsTheGameAndTheChosenCompanionComesWhenItCloses) {
  // The unlocks and the current dragon are saved before the hero is spawned, because the companion
  // he comes with is taken from these records.
  SaveSystem::SaveUnlockDragon(DragonId::Blaster, 0);
  SaveSystem::SaveUnlockDragon(DragonId::Bubble, 0);
  SaveSystem::SaveCurrentDragon(DragonId::Blaster);
  PlayerController* hero = world.Hero(0);
  ASSERT_NE(world.Companion(), nullptr);
  StoreScreen* store = Open();
  EXPECT_EQ(world.gm->gameState, GameState::InStore);
  EXPECT_FALSE(hero->canMove);
  // The button's label tells the state: \"Seleccionado\" on the dragon in use, \"Seleccionar\" on
  // an owned one that could be chosen.
  EXPECT_EQ(store->selectButtonText->text, "Seleccionado");

  store->NextDragon();
  ASSERT_EQ(store->currentDragonObject->dragonId, DragonId::Bubble);
  EXPECT_EQ(store->selectButtonText->text, "Seleccionar");
  store->SelectDragon();
  EXPECT_EQ(store->selectButtonText->text, "Seleccionado");
  // The choice reaches the save record at once, while the companion in the world stays Blaster
  // until the store closes.
  EXPECT_EQ(SaveSystem::LoadCurrentDragon(), DragonId::Bubble);
  world.Seconds(0.2f);
  EXPECT_EQ(world.Companion()->GetDragonId(), DragonId::Blaster) << "no swap while the store is open";

  store->HideScreen();
  world.Seconds(1.0f);
  EXPECT_EQ(world.gm->gameState, GameState::InGame);
  EXPECT_TRUE(hero->canMove);
  // The old pointer is only compared and not followed, because the screen it pointed to has been
  // destroyed by now.
  EXPECT_EQ(StoreScreen::instance() == store, false) << "the store goes when it closes";
  ASSERT_NE(world.Companion(), nullptr);
  EXPECT_EQ(world.Companion()->GetDragonId(), DragonId::Bubble);
  // Exactly one companion: the new dragon replaces the old one instead of joining it.
  EXPECT_EQ(world.rt.FindObjectsOfType<DragonController>().size(), 1u);
}

// A store page's heading shares its top row with buttons (the close button, the dragon store's
// tab to the avatars); in a language whose heading is longer it must still clear them, or the
// buttons are drawn over its words.
TEST(StorePages, TheHeadingClearsTheButtonsBesideItInEveryLanguage) {
  StoreWorld world;
  world.Hero(0);
  std::string error;
  // The game's own texts are loaded, so the headings measured are the ones players see and
  // languages() lists the languages to try.
  ASSERT_TRUE(Texts::Load(std::string(GAME_CONTENT_DIR) + "/texts/texts.json", &error)) << error;
  StoreScreen* dragons = StoreScreen::instance();
  AvatarStoreUI* avatars = AvatarStoreUI::instance();
  ASSERT_NE(dragons, nullptr);
  ASSERT_NE(avatars, nullptr);
  for (GameObject* page : {dragons->gameObject(), avatars->gameObject()}) {
    SCOPED_TRACE(page->name);
    auto* canvas = page->GetComponent<Canvas>();
    Transform* titleObject = page->transform().Find("Title");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(titleObject, nullptr);
    const Text* title = titleObject->gameObject()->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->alignment, TextAnchor::MiddleCenter) << "the span below is measured about the box's centre";
    // A title that names no font is measured in the default one; the size must be the title's own
    // or the widths would mean nothing.
    TTF_Font* font = Font::Get(title->font.empty() ? Font::kDefault : title->font, title->fontSize);
    ASSERT_NE(font, nullptr);
    // Taken once, outside the language loop: the words are measured separately and laid about the
    // centre of this box.
    const UIBox box = canvas->BoxOf(titleObject->gameObject());
    for (const std::string& language : Texts::languages()) {
      Texts::SetLanguage(language);
      const std::string words = Texts::Translate(title->text);
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(font, words.c_str(), &w, &h), 0);
      // Centred words reach half their width to each side. With the centre at 400 and words 300
      // wide they span 250 to 550, so a button starting at 560 is clear and one starting at 540 is
      // run under.
      const float left = box.centre().x - w / 2.f, right = box.centre().x + w / 2.f;
      const float bottom = box.centre().y - h / 2.f, top = box.centre().y + h / 2.f;
      for (const Button* b : page->GetComponentsInChildren<Button>(true)) {
        const UIBox at = canvas->BoxOf(b->gameObject());
        // Two boxes overlap only if they do so on both axes. The comparisons are strict, so edges
        // that merely touch pass.
        const bool overlaps = left < at.max().x && right > at.min.x && bottom < at.max().y && top > at.min.y;
        EXPECT_FALSE(overlaps) << language << ": '" << words << "' (" << left << " to " << right << ") runs under "
                               << b->gameObject()->name << " (" << at.min.x << " to " << at.max().x << ")";
      }
    }
  }
  // The loaded texts and the language are static, so they are put back for the tests that run
  // afterwards in the same process.
  Texts::Reset();
}

TEST(StoreRestart, ABoughtAndChosenDragonFliesAgainAfterARestartWithTheCoinsSpent) {
  // Declared outside the inner scope, so the copied saves outlast the first world.
  test_support::TempFolder saves("stores");
  {
    // The first run lives in its own block and is gone before the second world is built, as it
    // would be after quitting the game.
    StoreWorld w;
    w.Hero(45);
    StoreScreen* store = StoreScreen::instance();
    store->ShowScreen();
    w.Seconds(0.5f);
    store->BuyDragon();
    w.Seconds(1.5f);
    store->SelectDragon();
    store->HideScreen();
    w.Seconds(1.0f);
    ASSERT_NE(w.Companion(), nullptr);
    w.CopySavesTo(saves.path());
  }
  StoreWorld w;
  w.TakeSavesFrom(saves.path());
  w.Floor({-20, -20}, {20, 20});
  // Spawned directly and not through Hero(), which would set the gold and hide what was loaded: 45
  // less the price of 20 should come back as 25.
  PlayerController* hero = w.SpawnHero({0, 0});
  EXPECT_EQ(hero->gold(), 25);
  ASSERT_NE(w.Companion(), nullptr);
  EXPECT_EQ(w.Companion()->GetDragonId(), DragonId::Blaster);
}

struct AvatarStore : ::testing::Test {
  StoreWorld world;
  AvatarStoreUI* Open() {
    AvatarStoreUI* page = AvatarStoreUI::instance();
    EXPECT_NE(page, nullptr);
    page->OpenStore();
    world.Seconds(0.5f);
    return page;
  }
  // Finds an avatar by name in the repository's present list, or gives null. Look an item up again
  // after a reload instead of keeping the earlier pointer.
  static ItemStoreObject* Item(const std::string& name) {
    for (const auto& item : ItemStoreRepository::instance()->GetItemStoreObjects(ItemStoreType::Avatar))
      if (item->itemStoreName == name) return item.Get();
    return nullptr;
  }
};

TEST_F(AvatarStore, BuyingNeedsTheWholePriceAndSavesTheBalanceAfterIt) {
  struct Case {
    int gold;
    bool bought;
    int left;
  };
  // Nana costs 10: 9 is one short and stays 9, 10 is just enough and leaves 0, 25 leaves 15.
  for (const Case& c : {Case{9, false, 9}, Case{10, true, 0}, Case{25, true, 15}}) {
    SCOPED_TRACE(testing::Message() << c.gold << " gold");
    StoreWorld w;
    PlayerController* hero = w.Hero(c.gold);
    SaveSystem::SaveCoins(c.gold);
    w.rt.StepFixed();
    ItemStoreRepository* repo = ItemStoreRepository::instance();
    ASSERT_NE(repo, nullptr);
    ItemStoreObject* nana = nullptr;
    for (const auto& item : repo->GetItemStoreObjects(ItemStoreType::Avatar))
      if (item->itemStoreName == "Nana") nana = item.Get();
    ASSERT_NE(nana, nullptr);
    EXPECT_EQ(nana->GetItemCostFormatted(), "$10");
    // The purchase goes straight to the repository with no page open, so the price check and the
    // saving are shown to be its work and not the page's.
    EXPECT_EQ(repo->BuyItem(nana), c.bought);
    EXPECT_EQ(SaveSystem::LoadItemStoreData(static_cast<int>(AvatarId::Nana)).isPurshased, c.bought);
    EXPECT_EQ(SaveSystem::LoadCoins(), c.left) << "the coins kept are those left after the price";
    EXPECT_EQ(hero->gold(), c.left);
  }
}

TEST_F(AvatarStore, PagingWrapsAndTheControlsFollowTheItem) {
  world.Hero(12);
  AvatarStoreUI* page = Open();
  ASSERT_EQ(page->itemStoreObjects.size(), 21u);
  ASSERT_TRUE(page->currentItem);
  EXPECT_EQ(page->currentItem->itemStoreName, "Shinoa");
  EXPECT_FALSE(page->buyButton->activeSelf()) << "a free item has no price";
  EXPECT_FALSE(page->itemCostHolder->activeSelf());
  EXPECT_TRUE(page->selectButton->activeSelf());

  // From index 0 a step back wraps to the last of the 21 items. Pink costs 300 and the hero has
  // 12, so the message takes the place of the buy button.
  page->OnPrevItemClick();
  EXPECT_EQ(page->currentItem->itemStoreName, "Pink");
  EXPECT_TRUE(page->cannotBuyMessage->activeSelf());
  EXPECT_FALSE(page->buyButton->activeSelf());
  EXPECT_EQ(page->itemCostText->text, "$300");
  page->OnNextItemClick();
  EXPECT_EQ(page->itemStoreIndex, 0);
  // Nana, at index 1, costs 10, which 12 gold covers, so the buy button returns and the message
  // goes.
  page->OnNextItemClick();
  EXPECT_EQ(page->currentItem->itemStoreName, "Nana");
  EXPECT_TRUE(page->buyButton->activeSelf());
  EXPECT_FALSE(page->cannotBuyMessage->activeSelf());
}

TEST_F(AvatarStore, AnEmptyCategoryShowsNoItemAndNoControls) {
  world.Hero(100);
  AvatarStoreUI* page = Open();
  // The page was opened on the avatars, so its category and list are swapped by hand; the click
  // that follows makes it refresh from the empty list, where there is no index to wrap to.
  page->itemStoreType = ItemStoreType::Weapon;
  page->itemStoreObjects = ItemStoreRepository::instance()->LoadItemStoreObjects(ItemStoreType::Weapon);
  page->OnNextItemClick();
  EXPECT_EQ(page->currentItem.Get(), nullptr);
  for (GameObject* go : {page->buyButton.Get(), page->cannotBuyMessage.Get(), page->selectButton.Get(), page->itemCostHolder.Get()})
    EXPECT_FALSE(go->activeSelf()) << go->name;
  // Going back and buying must also cope with having no current item.
  page->OnPrevItemClick();
  page->OnBuyItemClick();
  EXPECT_EQ(page->currentItem.Get(), nullptr);
}

TEST_F(AvatarStore, EmilyAndJulyShareOneRecord) {
  world.Hero(100);
  world.rt.StepFixed();
  ASSERT_TRUE(ItemStoreRepository::instance()->BuyItem(Item("Emily")));
  // Loads the items again from the saves, so July's state comes from the record that buying Emily
  // wrote.
  ItemStoreRepository::instance()->LoadItemStoreObjects(ItemStoreType::Avatar);
  EXPECT_TRUE(Item("July")->IsPurchased());
}

TEST(AvatarRestart, TheChosenAvatarIsWornAndStillChosenAfterARestart) {
  test_support::TempFolder saves("stores");
  // Kept outside the block so that the tint of the first run can be compared with that of the
  // second.
  Color ruby;
  {
    StoreWorld w;
    PlayerController* hero = w.Hero(100);
    w.rt.StepFixed();
    AvatarStoreUI* page = AvatarStoreUI::instance();
    page->OpenStore();
    w.Seconds(0.5f);
    while (page->currentItem->itemStoreName != "Ruby") page->OnNextItemClick();
    // Ruby has to be bought before it can be selected; the 100 gold falls to 40, so it costs 60.
    page->OnBuyItemClick();
    page->OnSelectItemClick();
    w.Seconds(1.0f);
    EXPECT_FALSE(ItemStoreUI::storeIsOpen);
    EXPECT_EQ(AvatarStoreUI::instance() == page, false) << "selecting closes the page";
    ruby = hero->spriteHolder->material().tint();
    EXPECT_NE(ruby, Color::White()) << "the hero wears it";
    EXPECT_EQ(hero->gold(), 40);
    const ItemStoreData shinoa = SaveSystem::LoadItemStoreData(static_cast<int>(AvatarId::Shinoa));
    EXPECT_FALSE(shinoa.isSelected) << "every other avatar was deselected and saved";
    w.CopySavesTo(saves.path());
  }
  StoreWorld w;
  w.TakeSavesFrom(saves.path());
  // Hero(0) empties only the gold in hand. The saved 40 checked below comes from the copied
  // records and is untouched by it.
  PlayerController* hero = w.Hero(0);
  w.rt.StepFixed();
  EXPECT_EQ(hero->spriteHolder->material().tint(), ruby);
  EXPECT_EQ(SaveSystem::LoadCoins(), 40);
  ItemStoreObject* selected = ItemStoreRepository::instance()->GetSelectedItem(ItemStoreType::Avatar);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->itemStoreName, "Ruby");
}

// A new save has no selected avatar, and GetSelectedItem then falls back to one that counts as
// purchased; Shinoa does, being free.
TEST(AvatarDefault, WithNothingSelectedTheFirstPurchasedAvatarIsInUse) {
  StoreWorld w;
  w.Hero(0);
  w.rt.StepFixed();
  ItemStoreObject* selected = ItemStoreRepository::instance()->GetSelectedItem(ItemStoreType::Avatar);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->itemStoreName, "Shinoa") << "the free one";
  // Looks at the disk itself, because the item in memory reads as purchased whether or not a
  // record was written.
  EXPECT_FALSE(fs::exists(w.data.path() + "/Slot0/020001.dat")) << "a free item is purchased in memory only";
}

}  // namespace
}  // namespace stores_test
