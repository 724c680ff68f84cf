#pragma once
// RankingView: the leaderboard page. Given the player's record it asks the score service for
// the top 10, lays them out as rows, then asks for the player's own record to show the
// player's position. While the list is on its way a spinner turns; when the service cannot
// be reached the list stays hidden and a message says so.
//
// With no service set (no endpoint) the page shows the local board instead (LocalBoard: the
// best runs of this machine's slots), labelled as such, with the current slot's position.
//
// To open it from a menu: RankingView::Open() (creates the page "UI/Screens/RankingScreen"
// the first time, then shows it for the player of the ranking settings and the saved score);
// its back button, Cancel (Escape, the pad's B) or Hide() closes it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ranking/RankingRecords.h"

namespace game {

class RankingView : public engine::Component {
  ENGINE_CLASS(RankingView)

 public:
  static constexpr const char* kTemplate = "UI/Screens/RankingScreen";
  static constexpr const char* kUnreachable = "The ranking service cannot be reached right now.";
  static constexpr const char* kLocalBoard = "LOCAL BOARD - the best runs on this machine";
  static constexpr const char* kLocalUnreadable = "The local board cannot be read.";
  static constexpr const char* kLocalEmpty = "No runs on this machine yet.";

  engine::Ref<engine::GameObject> rankingContent;
  std::string rankingItemViewPrefab = "UI/Screens/RankingItemView";
  std::vector<UserTop10Data> userTopData;
  UserTop10Data userData;
  engine::Ref<engine::GameObject> contentView;
  float iniPosY = -300;
  engine::Vec2 offset;  // x of the rows, vertical step between them
  bool reload = false;
  engine::Ref<engine::Text> playerPosText;
  engine::Ref<engine::GameObject> spinner;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> boardText;  // says which board is shown

  // The page in the loaded scenes, or a new one from its template; shown and loading for the
  // player's saved score.
  static RankingView* Open();
  // Shows the page and loads it for the player of the ranking settings with `score`.
  void Show(int score = 0);
  void Hide();

  void OnLoadProfile(const UserTop10Data& user);
  void OnLoadTop(const Top10Data* topData);
  void OnLoadProfileFromMyServer(const UserTop10Data* user);

  void Awake() override;
  void Update() override;

 private:
  void _SetWaiting(bool waiting);
  void _SetMessage(const std::string& text);
  void _ShowLocal();
  void _ClearRows();

  // Set while OnLoadTop lays out the local board: the position then comes from it too.
  const UserTop10Data* _localPlayer = nullptr;
};

}  // namespace game
