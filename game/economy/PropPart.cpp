/*
 * Starts the flight timer when enabled, then checks the ground on each physics step until the part
 * starts to fall, which happens once.
 */
#include "game/economy/PropPart.h"

#include "engine/content/Registry.h"

namespace game {

void PropPart::OnEnable() { StartRoutine(economy::StopAfterFlight(gameObject())); }

void PropPart::FixedUpdate() {
  if (isTouching() || isFalling) return;
  isFalling = true;
  // A flight timer still running would switch gravity off again in mid-fall.
  StopAllRoutines();
  StartRoutine(economy::FallAndVanish(gameObject()));
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PropPart, "PropPart",
  r.Field("layerGt", &game::PropPart::layerGt);
  r.Field("isFalling", &game::PropPart::isFalling);)
