// The bosses' templates as the game builds them: a title card per boss with its name, placed
// clear of the boss it names, and the princess snatcher wired to its carried princess and its
// blink.
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/camera/CameraController.h"
#include "game/ai/final_bosses/BossPresentation.h"
#include "game/ai/final_bosses/TitleCards.h"
#include "game/ai/final_bosses/snatcher/BossController.h"
#include "tests/game/ai/final_bosses/BossFixture.h"

namespace bosses_test {
namespace {

TEST(BossTemplates, EveryBossHasATitleCardWithItsName) {
  test_support::GameTestWorld world({.seed = 1});
  BossPresentation* presenter = BossPresentation::instance();
  ASSERT_NE(presenter, nullptr);
  for (int v = 1; v <= 10; ++v) {
    const auto id = static_cast<FinalBossId>(v);
    SCOPED_TRACE(BossTitle(id));
    int cards = 0;
    for (const BossPresentationData& p : presenter->presentations) {
      if (p.finalBossId != id) continue;
      ++cards;
      ASSERT_TRUE(p.animationObject);
      EXPECT_FALSE(p.animationObject->activeSelf()) << "cards wait hidden";
      EXPECT_NE(p.animationObject->GetComponent<ImageFadeEffect>(), nullptr);
      bool named = false;
      for (Text* t : p.animationObject->GetComponentsInChildren<Text>(true)) named |= t->text == BossTitle(id);
      EXPECT_TRUE(named);
    }
    EXPECT_EQ(cards, 1);
  }
  EXPECT_EQ(BossTitle(FinalBossId::PainlessRinho), "PAINLESS RINHO");
}

// The card is a banner over the upper half of the view; a boss drawn there would stand behind
// it for the whole presentation, so the card goes low in the view instead. The camera trails
// the hero, so the view that counts is the one it is settling on.
TEST(BossTemplates, TheTitleCardStandsWhereItHidesLeastOfTheBoss) {
  test_support::GameTestWorld world({.seed = 1});
  engine::Screen::Set(960, 540);
  GameObject* eye = world.rt.CreateObject("MainCamera");
  eye->tag = "MainCamera";
  eye->SetActive(false);
  eye->AddComponent<Camera>()->orthographicSize = 5;  // a view 17.8 wide and 10 high
  auto* follow = eye->AddComponent<CameraController>();
  eye->SetActive(true);
  BossPresentation* presenter = BossPresentation::instance();
  ASSERT_NE(presenter, nullptr);
  GameObject* card = nullptr;
  for (const BossPresentationData& p : presenter->presentations)
    if (p.finalBossId == FinalBossId::SoulExecutor) card = p.animationObject.Get();
  ASSERT_NE(card, nullptr);
  auto* rect = card->GetComponent<UIRect>();
  ASSERT_NE(rect, nullptr);
  const Vec2 own = rect->anchoredPosition;
  ASSERT_GT(own.y, 0) << "the card's own place is in the upper half";
  ASSERT_LT(presenter->lowerCardPosition.y, 0);

  struct Case {
    const char* what;
    bool drawn;
    WorldRect picture;
    float cameraY, settlesAtY;
    bool low;
  };
  const Case cases[] = {
      {"a boss north of the hero", true, {{-1, 1.5f}, {1, 4}}, 0, 0, true},
      {"a boss south of the hero", true, {{-1, -4}, {1, -1.5f}}, 0, 0, false},
      {"a boss beside the hero, clear of both places", true, {{6, -0.5f}, {8, 0.5f}}, 0, 0, false},
      {"no picture", false, {}, 0, 0, false},
      {"north of a hero the camera has not caught up with", true, {{-1, 1.5f}, {1, 4}}, -3, 0, true},
      {"level with a hero the camera has not caught up with", true, {{-1, -1}, {1, 0.5f}}, -3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eye->transform().SetPosition({0, c.cameraY, -10});
    follow->targetPosition = {0, c.settlesAtY, -10};
    presenter->ShowPresentation(FinalBossId::SoulExecutor, c.drawn ? &c.picture : nullptr);
    const Vec2 at = rect->anchoredPosition;
    EXPECT_EQ(at.y, c.low ? presenter->lowerCardPosition.y : own.y);
    EXPECT_EQ(at.x, c.low ? presenter->lowerCardPosition.x : own.x);
    presenter->StopAllRoutines();
    card->SetActive(false);
  }
}

// A kin boss fights under another boss's id and so shares its card; the card must still name
// the creature on screen, and give the card back its own name for the boss it belongs to.
TEST(BossTemplates, AKinBosssCardNamesItAndTheSharedCardKeepsItsOwnName) {
  test_support::GameTestWorld world({.seed = 1});
  BossPresentation* presenter = BossPresentation::instance();
  ASSERT_NE(presenter, nullptr);
  const struct {
    const char* boss;
    FinalBossId shares;
    const char* name;
  } kin[] = {
      {"Bosses/IceWoman", FinalBossId::NightShadow, "ICE WOMAN"},
      {"Bosses/CrystalWarden", FinalBossId::SoulEater, "CRYSTAL WARDEN"},
      {"Bosses/Serpent", FinalBossId::TwistedPride, "SERPENT"},
      {"Bosses/StoneColossus", FinalBossId::HeavyArmor, "STONE COLOSSUS"},
      {"Bosses/NightShadow", FinalBossId::NightShadow, "NIGHT SHADOW"},
  };
  for (const auto& k : kin) {
    SCOPED_TRACE(k.boss);
    GameObject* card = nullptr;
    for (const BossPresentationData& p : presenter->presentations)
      if (p.finalBossId == k.shares) card = p.animationObject.Get();
    ASSERT_NE(card, nullptr);
    Transform* nameObject = card->transform().Find("Name");
    ASSERT_NE(nameObject, nullptr) << "the card's name text is its child 'Name'";
    Text* name = nameObject->gameObject()->GetComponent<Text>();
    ASSERT_NE(name, nullptr);
    GameObject* boss = world.rt.Instantiate(k.boss, {});
    ASSERT_NE(boss, nullptr);
    auto* behaviour = boss->GetComponent<FinalBossBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->finalBossId, k.shares);
    EXPECT_EQ(behaviour->Title(), k.name) << "the HUD's bar reads the same name";
    EXPECT_EQ(name->text, k.name) << "its card, shown as it woke";
    presenter->StopAllRoutines();
    presenter->ShowPresentation(k.shares);
    EXPECT_EQ(name->text, BossTitle(k.shares)) << "the card of the boss whose id it borrows";
    presenter->StopAllRoutines();
    card->SetActive(false);
    world.rt.DestroyImmediate(boss);
  }
}

TEST(BossTemplates, TheSnatcherCarriesAHiddenPrincessAndBlinks) {
  test_support::GameTestWorld world({.seed = 1});
  BossController* boss = BossController::instance();
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(boss->princess);
  EXPECT_FALSE(boss->princess->activeSelf());
  EXPECT_TRUE(boss->alpha);
  EXPECT_GT(boss->speed, 0);
}

}  // namespace
}  // namespace bosses_test
