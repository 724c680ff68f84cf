/*
 * Swaps one image between a filled and an empty sprite when a caller asks; with no image set, both
 * calls do nothing.
 */
#include "game/ui/BarFragment.h"

#include "engine/content/Registry.h"

namespace game {

void BarFragment::PutBar() {
  if (healthImage) healthImage->sprite = hasBar;
}

void BarFragment::RemoveBar() {
  if (healthImage) healthImage->sprite = hasNotBar;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::BarFragment, "BarFragment",
  r.Field("healthImage", &game::BarFragment::healthImage);
  r.Field("hasBar", &game::BarFragment::hasBar);
  r.Field("hasNotBar", &game::BarFragment::hasNotBar);)
