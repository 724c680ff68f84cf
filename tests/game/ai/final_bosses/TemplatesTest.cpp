// The bosses' templates as the game builds them: a title card per boss with its name, and the
// princess snatcher wired to its carried princess and its blink.
#include "engine/ui/Text.h"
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
