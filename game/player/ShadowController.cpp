/*
 * Tests in each physics step whether a small circle at the object's position overlaps something in
 * targetLayerMask, and enables the shadow sprite only then.
 */
#include "game/player/ShadowController.h"

#include "engine/content/Registry.h"
#include "engine/physics/Physics2D.h"

namespace game {

void ShadowController::FixedUpdate() {
  // With no sprite set there is nothing to switch, so the query is skipped.
  if (!spriteShadow) return;
  const bool under = engine::Physics2D::OverlapCircle(transform().position().xy(), kRadius, targetLayerMask.value);
  spriteShadow->SetEnabled(under);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ShadowController, "ShadowController",
  r.Field("targetLayerMask", &game::ShadowController::targetLayerMask);
  r.Field("spriteShadow", &game::ShadowController::spriteShadow);)
