#pragma once
// The leaderboard's waiting sign: its text gains a dot every interval, up to three, and
// starts over. Unscaled time, so a paused game still shows that something is happening.
#include <string>

#include "engine/core/Component.h"

namespace game {

class RankingSpinner : public engine::Component {
  ENGINE_CLASS(RankingSpinner)

 public:
  std::string text = "Loading";
  float interval = 0.25f;

  void OnEnable() override;

 private:
  engine::Routine _Turn();
};

}  // namespace game
