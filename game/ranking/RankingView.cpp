/*
 * Runs the leaderboard page as a chain of callbacks. Show picks the board: with an endpoint,
 * OnLoadProfile requests the list, OnLoadTop builds the rows and requests the player's record, and
 * OnLoadProfileFromMyServer writes the position. Without one, _ShowLocal sends the local records
 * through the same OnLoadTop, with _localPlayer set so that no request is made. Callbacks hold a
 * Ref to the page and do nothing once it is gone.
 */
#include "game/ranking/RankingView.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRect.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/LocalBoard.h"
#include "game/ranking/RankingItemView.h"
#include "game/ranking/RankingSettings.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/Focus.h"

namespace game {

RankingView* RankingView::Open() {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  if (!rt) return nullptr;
  RankingView* view = nullptr;
  // The first view found wins, so a page made earlier is used again and a second is not created.
  for (engine::GameObject* go : rt->AllObjects())
    if (auto* v = go->GetComponent<RankingView>(); v && !view) view = v;
  if (!view) {
    engine::GameObject* page = rt->Instantiate(kTemplate);
    if (!page) return nullptr;
    view = page->GetComponentInChildren<RankingView>(true);
    if (!view) return nullptr;
  }
  view->Show(SaveSystem::LoadScore());
  return view;
}

void RankingView::Show(int score) {
  gameObject()->SetActive(true);
  if (RankingApiClient::url.empty()) return _ShowLocal();
  if (boardText) boardText->text.clear();
  const RankingSettings& settings = RankingSettings::Current();
  UserTop10Data player;
  player.userId = settings.userId;
  player.userName = settings.userName;
  player.userScore = std::to_string(score);
  // The old rows are not destroyed here but in the next Update, which also resets the flag.
  reload = true;
  OnLoadProfile(player);
}

void RankingView::_ShowLocal() {
  if (boardText) boardText->text = kLocalBoard;
  if (playerPosText) playerPosText->text.clear();
  _SetMessage("");
  // The rows go now, not on the next frame as reload would: the new ones are laid out at once.
  _ClearRows();
  reload = false;
  std::string error;
  UserTop10Data mine;
  const auto top = LocalBoard::Refresh(&mine, &error);
  if (!top) engine::Log::Warning("Local board: ", error);
  // This points at a local variable, so it must be null again before the method returns. That
  // works because OnLoadTop reads it during the call and its local path starts no request.
  _localPlayer = &mine;
  OnLoadTop(top ? &*top : nullptr);
  _localPlayer = nullptr;
  // Set after OnLoadTop, which on a null list has just written the service's unreachable message;
  // this one replaces it.
  if (!top) _SetMessage(kLocalUnreadable);
  else if (top->users.empty()) _SetMessage(kLocalEmpty);
}

void RankingView::_ClearRows() {
  if (!contentView) return;
  for (engine::Transform* child : contentView->transform().children()) engine::Runtime::Current().Destroy(child->gameObject());
}

void RankingView::Hide() { gameObject()->SetActive(false); }

void RankingView::Awake() {
  if (rankingContent) rankingContent->SetActive(false);
  if (playerPosText) playerPosText->text.clear();
  _SetWaiting(false);
  _SetMessage("");
  if (closeButton) {
    engine::Ref<RankingView> self(this);
    // The listener captures a Ref and not `this`, so a click after the view is destroyed finds
    // null and does nothing.
    closeButton->AddListener([self] {
      if (RankingView* v = self.Get()) v->Hide();
    });
  }
}

void RankingView::Update() {
  if (reload) {
    _ClearRows();
    reload = false;
  }
  // Keys and pads reach the page while it is on top: the focus sits on Back, Cancel leaves.
  if (!PageIsOnTop(gameObject())) return;
  // Focus is moved only when the page has none, so the player's own selection is not pulled back
  // to the button every frame.
  if (!PageHasFocus(gameObject())) FocusPage(gameObject(), closeButton.Get());
  if (engine::Input* input = engine::Input::Current(); input && input->GetButtonDown("Cancel")) Hide();
}

void RankingView::OnLoadProfile(const UserTop10Data& user) {
  userData = user;
  _SetMessage("");
  RankingApiClient* client = RankingApiClient::instance();
  engine::Ref<RankingView> self(this);
  // A false result means no request was started, so no callback will come to end the wait; the
  // spinner is turned on only for true.
  if (client && client->GetTop10(userData, [self](const Top10Data* top) {
        if (RankingView* v = self.Get()) v->OnLoadTop(top);
      })) {
    _SetWaiting(true);
    return;
  }
  _SetWaiting(false);
  _SetMessage(client ? "The ranking is already loading; try again in a moment." : kUnreachable);
}

void RankingView::OnLoadTop(const Top10Data* topData) {
  _SetWaiting(false);
  if (rankingContent) rankingContent->SetActive(true);
  if (topData) {
    userTopData = topData->users;
    // Rows start at iniPosY and move by offset.y: with -300 and a step of -60 they sit at -300,
    // -360 and -420. A row that cannot be created still uses up its step.
    float y = iniPosY;
    engine::Runtime& rt = engine::Runtime::Current();
    for (const UserTop10Data& user : userTopData) {
      engine::GameObject* row = contentView ? rt.Instantiate(rankingItemViewPrefab, {}, {}, &contentView->transform())
                                            : nullptr;
      if (row) {
        row->transform().SetLocalPosition({offset.x, y, 0});
        if (auto* rect = row->GetComponent<engine::UIRect>()) rect->anchoredPosition = {offset.x, y};
        // A set _localPlayer marks the local board, whose names are the game's own texts and may
        // be translated.
        if (auto* item = row->GetComponent<RankingItemView>()) item->UpdateView(user, _localPlayer != nullptr);
      }
      y += offset.y;
    }
  } else {
    if (rankingContent) rankingContent->SetActive(false);
    _SetMessage(kUnreachable);
  }
  if (_localPlayer) {
    // The local position is shown only when the list was read and the position is above zero;
    // otherwise the label stays empty, as _ShowLocal left it.
    if (topData && _localPlayer->userPosition > 0) OnLoadProfileFromMyServer(_localPlayer);
    return;
  }
  RankingApiClient* client = RankingApiClient::instance();
  engine::Ref<RankingView> self(this);
  // The player's record is requested even after the list failed, so the position can appear
  // without the rows.
  if (client)
    client->GetUserProfile(userData, [self](const UserTop10Data* user) {
      if (RankingView* v = self.Get()) v->OnLoadProfileFromMyServer(user);
    });
}

void RankingView::OnLoadProfileFromMyServer(const UserTop10Data* user) {
  // Null leaves both userData and the position label as they were.
  if (!user) return;
  userData = *user;
  if (playerPosText) playerPosText->text = "YOU ARE  #" + std::to_string(user->userPosition) + " IN THE RANKING";
}

void RankingView::_SetWaiting(bool waiting) {
  if (spinner) spinner->SetActive(waiting);
}

void RankingView::_SetMessage(const std::string& text) {
  if (!messageText) return;
  messageText->text = text;
  // An empty text also hides the message object, so clearing and hiding are one call.
  messageText->gameObject()->SetActive(!text.empty());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RankingView, "RankingView",
                          r.Field("rankingContent", &game::RankingView::rankingContent);
                          r.Field("rankingItemViewPrefab", &game::RankingView::rankingItemViewPrefab);
                          r.Field("contentView", &game::RankingView::contentView);
                          r.Field("iniPosY", &game::RankingView::iniPosY);
                          r.Field("offset", &game::RankingView::offset);
                          r.Field("reload", &game::RankingView::reload);
                          r.Field("playerPosText", &game::RankingView::playerPosText);
                          r.Field("spinner", &game::RankingView::spinner);
                          r.Field("messageText", &game::RankingView::messageText);
                          r.Field("closeButton", &game::RankingView::closeButton);
                          r.Field("boardText", &game::RankingView::boardText);)
