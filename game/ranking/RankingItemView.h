#pragma once
// One row of the leaderboard: a player's name, score and picture. A player who never set a
// name (the game sends an empty one then) is shown as kNoName, in the player's language; a
// player's name is otherwise drawn as written.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ranking/RankingRecords.h"

namespace game {

class RankingItemView : public engine::Component {
  ENGINE_CLASS(RankingItemView)

 public:
  engine::Ref<engine::Text> userNameText;
  engine::Ref<engine::Text> userScoreText;
  engine::Ref<engine::RawImage> userImage;
  UserTop10Data userTop10Data;

  static constexpr const char* kNoName = "Anonymous";

  // `gameNamed`: the name is one of the game's own texts (the local board's "Slot 2"), drawn
  // in the player's language like any other.
  void UpdateView(const UserTop10Data& user, bool gameNamed = false);
  // The picture text as a texture; null for anything that is not base64 PNG or JPEG.
  static std::shared_ptr<engine::Texture> ToSprite(const std::string& base64);
};

}  // namespace game
