// The leaderboard page from its template, against a real local score service.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "ScoreServer.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Base64.h"
#include "engine/ui/UIRect.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/RankingItemView.h"
#include "game/ranking/RankingSettings.h"
#include "game/ranking/RankingView.h"
#include "game/ui/Texts.h"
#include "support/Paths.h"

namespace {

using game::RankingApiClient;
using game::RankingItemView;
using game::RankingView;

// Opens the leaderboard page in a stepped runtime, feeds it answers from a local HTTP server and
// checks its widgets. A test sets up the server, with Serve or its own handler, then opens the
// page and steps the runtime until the position text is filled. That text comes from the profile
// call, which the page makes after the top-10 call. The client's url and the current player
// settings are shared by the process, so the fixture resets them after each test.
class RankingViewTest : public ::testing::Test {
 protected:
  RankingViewTest() {
    rt.fixedStepMode = true;
    engine::Content::Install(rt);
    rt.CreateScene("MainScreen");
    // The id and name are the ones expected back in the first request; the endpoint stays empty
    // because the tests set the client's url directly.
    game::RankingSettings::Current() = {"", "me", "Me"};
  }
  ~RankingViewTest() override {
    RankingApiClient::url.clear();
    game::RankingSettings::Current() = {};
  }

  // Makes a real 6 by 6 PNG by way of a file in the temporary folder and returns it as base64, the
  // form in which pictures arrive in the list. The width of 6 is checked again on the row's
  // texture.
  std::string Picture() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_RGBA32);
    const auto path = folder / "p.png";
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    return engine::Base64Encode(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }

  // topStatus 200 answers the list below; anything else fails the top-10 call.
  void Serve(int topStatus) {
    // One score is text and the other a number, and both must be shown alike. The second picture
    // is not base64, so its row has to appear without a texture.
    nlohmann::json top = nlohmann::json::array(
        {{{"userName", "Ann"}, {"userScore", "1500"}, {"userPictureUrl", Picture()}},
         {{"userName", "Bo"}, {"userScore", 1400}, {"userPictureUrl", "not a picture"}}});
    // The list is captured as a string of its own because the handler runs after Serve has
    // returned and its locals are gone.
    server.SetHandler([top = top.dump(), topStatus](const httplib::Request& req, httplib::Response& res) {
      const std::string fn = nlohmann::json::parse(req.body).value("function", "");
      // A failing status still carries the readable list, so a page without rows in the 500 case
      // is due to the status and not to the body.
      if (fn == "getTop10") res.status = topStatus, res.set_content(top, "application/json");
      if (fn == "getUserProfile") res.set_content(R"({"userName":"Me","userPosition":31})", "application/json");
    });
    server.Start();
    RankingApiClient::url = server.Url();
  }

  // Collects the rows in child order, so index 0 is the first record of the answer. Children
  // already marked for destruction are passed over, since rows being replaced can still hang under
  // the content; children without a RankingItemView are not rows.
  std::vector<RankingItemView*> Rows(RankingView* view) {
    std::vector<RankingItemView*> rows;
    for (engine::Transform* t : view->contentView->transform().children())
      if (!t->gameObject()->isPendingDestroy() && t->gameObject()->GetComponent<RankingItemView>())
        rows.push_back(t->gameObject()->GetComponent<RankingItemView>());
    return rows;
  }

  // The text is empty until the profile has been answered, which makes it the sign that both calls
  // are over. It stays filled afterwards, so a test that opens the page twice must clear it in
  // between.
  bool Loaded(RankingView* view) { return !view->playerPosText->text.empty(); }

  engine::Runtime rt;
  rankingtest::TempFolder folder;
  rankingtest::ScoreServer server;
  engine::LogCapture log;
};

TEST_F(RankingViewTest, ShowsTheTopListWithPicturesThenThePlayersPosition) {
  Serve(200);
  RankingView* view = RankingView::Open();
  ASSERT_NE(view, nullptr);
  // No step has run yet, so this is the state while waiting: spinner on, list hidden, no position.
  EXPECT_TRUE(view->spinner->activeSelf());
  EXPECT_FALSE(view->rankingContent->activeSelf());
  EXPECT_EQ(view->playerPosText->text, "");
  ASSERT_TRUE(rankingtest::StepUntil(rt, [&] { return Loaded(view); }));

  EXPECT_EQ(view->playerPosText->text, "YOU ARE  #31 IN THE RANKING");
  EXPECT_FALSE(view->spinner->activeSelf());
  EXPECT_TRUE(view->rankingContent->activeSelf());
  EXPECT_FALSE(view->messageText->gameObject()->activeSelf());
  const auto rows = Rows(view);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->userNameText->text, "Ann");
  EXPECT_EQ(rows[0]->userScoreText->text, "score:1500");
  EXPECT_EQ(rows[1]->userScoreText->text, "score:1400");
  ASSERT_NE(rows[0]->userImage->texture, nullptr);
  EXPECT_EQ(rows[0]->userImage->texture->width(), 6);
  EXPECT_EQ(rows[1]->userImage->texture, nullptr) << "a bad picture leaves the row without one";
  EXPECT_EQ(log.Count("TRYTOLOADREXTURE"), 1);
  EXPECT_EQ(rows[0]->GetComponent<engine::UIRect>()->anchoredPosition.y, view->iniPosY);
  // The second row sits one offset further on than the first, which starts at iniPosY.
  EXPECT_EQ(rows[1]->GetComponent<engine::UIRect>()->anchoredPosition.y, view->iniPosY + view->offset.y);

  const auto sent = nlohmann::json::parse(server.Requests().front().body)["getTop10Data"];
  EXPECT_EQ(sent["userId"], "me");
  EXPECT_EQ(sent["userName"], "Me");

  // Without this, Loaded would be true at once from the first opening and the rows would be
  // counted before the second answer came.
  view->playerPosText->text.clear();
  RankingView::Open();
  ASSERT_TRUE(rankingtest::StepUntil(rt, [&] { return Loaded(view); }));
  rt.StepFixed();
  EXPECT_EQ(Rows(view).size(), 2u) << "opening again replaces the rows";

  view->closeButton->Click();
  EXPECT_FALSE(view->gameObject()->activeSelf());
}

// A player who never set a name is sent as "" and stored so; the row must still say who it
// is, in the reader's language, while a real name is drawn as written even when it happens to
// be a text of the game's own.
TEST_F(RankingViewTest, NamelessRowsShowAPlaceholderAndNamesAreNeverTranslated) {
  std::string error;
  ASSERT_TRUE(game::Texts::Load(test_support::ContentDir() + "/texts/texts.json", &error)) << error;
  game::Texts::SetLanguage("es");
  // The translator applies to every Text in the process, and shown() gives the result while text
  // keeps the source string. Hence the Reset of the texts at the end.
  engine::Text::SetTranslator(&game::Texts::Translate);
  // "Back" must stay "Back" although the game has a text of that name. Both the empty name and the
  // one of two spaces turn into "Anónimo", while " Zoë " keeps its outer spaces.
  const nlohmann::json top = nlohmann::json::array({{{"userName", "Back"}, {"userScore", "900"}},
                                                    {{"userName", ""}, {"userScore", "0"}},
                                                    {{"userName", "  "}, {"userScore", 0}},
                                                    {{"userName", " Zoë "}, {"userScore", 0}}});
  server.SetHandler([top = top.dump()](const httplib::Request& req, httplib::Response& res) {
    const std::string fn = nlohmann::json::parse(req.body).value("function", "");
    res.set_content(fn == "getTop10" ? top : R"({"userName":"","userPosition":2})", "application/json");
  });
  server.Start();
  RankingApiClient::url = server.Url();
  RankingView* view = RankingView::Open();
  ASSERT_TRUE(rankingtest::StepUntil(rt, [&] { return Loaded(view); }));

  std::vector<std::string> shown;
  for (RankingItemView* row : Rows(view))
    shown.push_back(row->userNameText->shown() + " | " + row->userScoreText->shown());
  EXPECT_EQ(shown, (std::vector<std::string>{"Back | puntos:900", "Anónimo | puntos:0", "Anónimo | puntos:0",
                                             " Zoë  | puntos:0"}));
  EXPECT_EQ(view->playerPosText->shown(), "ERES EL  #2 EN LA CLASIFICACIÓN");
  game::Texts::Reset();
}

TEST_F(RankingViewTest, AnUnreachableServiceHidesTheListButStillAsksForThePosition) {
  Serve(500);
  RankingView* view = RankingView::Open();
  ASSERT_TRUE(rankingtest::StepUntil(rt, [&] { return Loaded(view); }));
  EXPECT_FALSE(view->rankingContent->activeSelf());
  EXPECT_FALSE(view->spinner->activeSelf());
  EXPECT_TRUE(view->messageText->gameObject()->activeSelf());
  EXPECT_EQ(view->messageText->text, RankingView::kUnreachable);
  // The position arrives although the first call failed, so the page must go on to the profile
  // call in either case.
  EXPECT_EQ(view->playerPosText->text, "YOU ARE  #31 IN THE RANKING");
  EXPECT_TRUE(Rows(view).empty());
}

TEST_F(RankingViewTest, APageClosedForGoodBeforeTheAnswerIsNotCalled) {
  Serve(200);
  RankingView* view = RankingView::Open();
  rt.Destroy(view->gameObject());
  // Lets the destruction take effect while the request may still be under way. From here on view
  // must not be used.
  rt.StepFixed();
  RankingApiClient* client = RankingApiClient::instance();
  // Loaded cannot be asked because the page is gone, so the wait is on the client, which outlives
  // it.
  ASSERT_TRUE(rankingtest::StepUntil(rt, [&] { return client->responseIsReady; }));
  // Gives a stray callback time to run and send the profile request; the single request counted
  // below is the top-10 call.
  for (int i = 0; i < 10; ++i) rt.StepFixed();
  EXPECT_EQ(server.Requests().size(), 1u) << "no profile request from a page that is gone";
}

}  // namespace
