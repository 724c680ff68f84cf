/*
 * Switches a thrown body's gravity off after its flight and on again for its fall, each around a
 * random wait that keeps pieces from moving in step.
 */
#include "game/economy/Settling.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/economy/EconomyServices.h"

namespace game::economy {

bool IsOverGround(const engine::GameObject& go, LayerMask layerGt) {
  return Touches(go.transform().position().xy(), kGroundProbeRadius, layerGt);
}

engine::Routine StopAfterFlight(engine::Ref<engine::GameObject> go) {
  co_await engine::WaitForSeconds(go->runtime().random.Range(0.2f, 0.5f));
  // The object may have been destroyed during the wait, so the reference is tested again before
  // use.
  if (!go) co_return;
  if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) {
    rb->SetVelocity({});
    rb->SetAngularVelocity(0);
    rb->SetGravityScale(0);
  }
}

engine::Routine FallAndVanish(engine::Ref<engine::GameObject> go) {
  if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) rb->SetGravityScale(1);
  co_await engine::WaitForSeconds(go->runtime().random.Range(0.2f, 0.5f));
  if (go) go->runtime().Destroy(go.Get());
}

}  // namespace game::economy
