#pragma once
// How thrown pieces (prop parts, rewards) come to rest: after a short flight they stop and
// hang where they are; as soon as nothing on their ground layers lies under them they drop
// (gravity on, which reads as falling off the top-down floor) and vanish.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/player/LayerChecker.h"

namespace game::economy {

inline constexpr float kGroundProbeRadius = 0.22f;
inline constexpr LayerMask kFloorLayers{1u << 14};

// A collider on the ground layers lies within the probe radius of the object.
bool IsOverGround(const engine::GameObject& go, LayerMask layerGt);
// Waits 0.2 to 0.5 s, then stops the body and switches its gravity off.
engine::Routine StopAfterFlight(engine::Ref<engine::GameObject> go);
// Switches gravity on, waits 0.2 to 0.5 s, then destroys the object.
engine::Routine FallAndVanish(engine::Ref<engine::GameObject> go);

}  // namespace game::economy
