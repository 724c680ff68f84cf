/*
 * Fills one leaderboard row from a user record: UpdateView keeps a copy, writes the two labels and
 * gets the picture through ToSprite, which decodes the text on the spot. A widget that is not set
 * is skipped.
 */
#include "game/ranking/RankingItemView.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "game/ranking/RankingPicture.h"

namespace game {

void RankingItemView::UpdateView(const UserTop10Data& user, bool gameNamed) {
  userTop10Data = user;
  if (userNameText) {
    const bool blank = user.userName.find_first_not_of(" \t") == std::string::npos;
    userNameText->text = blank ? kNoName : user.userName;
    // Translation is off for names players typed, so that one which happens to match a game text
    // stays as written.
    userNameText->translate = blank || gameNamed;
  }
  if (userScoreText) userScoreText->text = "score:" + user.userScore;
  auto picture = ToSprite(user.userPictureUrl);
  if (picture) engine::Log::Info("TRYTOLOADREXTURE");
  // A null picture is assigned too, which clears the image of an earlier record.
  if (userImage) userImage->texture = std::move(picture);
}

std::shared_ptr<engine::Texture> RankingItemView::ToSprite(const std::string& base64) {
  std::string error;
  auto texture = ranking::DecodePicture(base64, &error);
  if (!texture && !base64.empty()) engine::Log::Warning("Ranking: ", error);
  return texture;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RankingItemView, "RankingItemView",
                          r.Field("userNameText", &game::RankingItemView::userNameText);
                          r.Field("userScoreText", &game::RankingItemView::userScoreText);
                          r.Field("userImage", &game::RankingItemView::userImage);)
