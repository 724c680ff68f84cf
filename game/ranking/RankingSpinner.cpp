/*
 * Animates a waiting label with an endless routine that OnEnable starts, rewriting the Text on the
 * same object at each step.
 */
#include "game/ranking/RankingSpinner.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void RankingSpinner::OnEnable() { StartRoutine(_Turn()); }

engine::Routine RankingSpinner::_Turn() {
  for (int dots = 0;; dots = (dots + 1) % 4) {
    if (auto* label = GetComponent<engine::Text>()) label->text = text + std::string(std::size_t(dots), '.');
    // The floor of 0.05 seconds keeps a zero or negative interval from rewriting the label without
    // a pause.
    co_await engine::WaitForSecondsRealtime(std::max(interval, 0.05f));
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RankingSpinner, "RankingSpinner",
                          r.Field("text", &game::RankingSpinner::text);
                          r.Field("interval", &game::RankingSpinner::interval);)
