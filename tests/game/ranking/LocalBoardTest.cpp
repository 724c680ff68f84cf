// The leaderboard page with no score service set: the local board of this machine's slots,
// kept in the data folder through the score store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Transform.h"
#include "game/persistence/SaveSystem.h"
#include "game/ranking/LocalBoard.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/RankingItemView.h"
#include "game/ranking/RankingView.h"
#include "game/ui/Texts.h"
#include "support/GameTestWorld.h"
#include "support/Paths.h"

namespace {

using game::RankingView;
using game::SaveSystem;
using game::SlotId;

struct LocalBoardTest : ::testing::Test, test_support::GameTestWorld {
  LocalBoardTest() { game::RankingApiClient::url.clear(); }

  std::vector<std::string> Rows(RankingView* view) {
    std::vector<std::string> rows;
    for (engine::Transform* t : view->contentView->transform().children())
      if (auto* item = t->gameObject()->GetComponent<game::RankingItemView>(); item && !t->gameObject()->isPendingDestroy())
        rows.push_back(item->userNameText->text + " " + item->userScoreText->text);
    return rows;
  }
};

TEST_F(LocalBoardTest, ShowsEachSlotsBestRunLabelledLocalAndKeepsItWhenTheSlotStartsOver) {
  RankingView* view = RankingView::Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->boardText->text, RankingView::kLocalBoard);
  EXPECT_TRUE(Rows(view).empty());
  EXPECT_EQ(view->messageText->text, RankingView::kLocalEmpty);
  view->Hide();

  SaveSystem::SaveScore(SlotId::Slot0, 300);
  SaveSystem::SaveScore(SlotId::Slot2, 900);
  SaveSystem::SetCurrentSlot(SlotId::Slot0);
  view = RankingView::Open();
  Frames(1);
  EXPECT_EQ(Rows(view), (std::vector<std::string>{"Slot 3 score:900", "Slot 1 score:300"}));
  EXPECT_EQ(view->playerPosText->text, "YOU ARE  #2 IN THE RANKING");
  EXPECT_FALSE(view->messageText->gameObject()->activeSelf());
  view->Hide();

  // The third slot is started over with a worse run: its best stays on the board.
  SaveSystem::SaveScore(SlotId::Slot2, 50);
  SaveSystem::SaveScore(SlotId::Slot0, 400);
  view = RankingView::Open();
  Frames(1);
  EXPECT_EQ(Rows(view), (std::vector<std::string>{"Slot 3 score:900", "Slot 1 score:400"}));
  EXPECT_TRUE(std::filesystem::exists(data / game::LocalBoard::kFileName));
}

// The slots' names are the game's own texts, unlike a player's name: they read in the
// player's language.
TEST_F(LocalBoardTest, SlotNamesReadInThePlayersLanguage) {
  std::string error;
  ASSERT_TRUE(game::Texts::Load(test_support::ContentDir() + "/texts/texts.json", &error)) << error;
  game::Texts::SetLanguage("es");
  engine::Text::SetTranslator(&game::Texts::Translate);
  SaveSystem::SaveScore(SlotId::Slot1, 250);
  SaveSystem::SetCurrentSlot(SlotId::Slot1);
  RankingView* view = RankingView::Open();
  Frames(1);
  std::vector<std::string> shown;
  for (engine::Transform* t : view->contentView->transform().children())
    if (auto* item = t->gameObject()->GetComponent<game::RankingItemView>(); item && !t->gameObject()->isPendingDestroy())
      shown.push_back(item->userNameText->shown() + " " + item->userScoreText->shown());
  EXPECT_EQ(shown, std::vector<std::string>{"Partida 2 puntos:250"});
  EXPECT_EQ(view->playerPosText->shown(), "ERES EL  #1 EN LA CLASIFICACIÓN");
  game::Texts::Reset();
}

}  // namespace
