#pragma once
// Small helpers shared by the coins, chests, props and rewards: their sounds go through the
// audio manager, thrown things are pushed to a side drawn from {-1, 0}, and a thrown object
// without a body is simply not pushed.
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/player/LayerChecker.h"

namespace game::economy {

// Nothing for no clip.
void PlaySfx(const engine::AudioClipHandle& clip);
// -1 for a draw of -1, +1 for a draw of 0.
float DrawSide(engine::Random& random);
// An impulse on the object's rigid body; false (nothing done) when it has none.
bool Push(engine::GameObject* go, engine::Vec2 impulse);
// A collider on one of the mask's layers lies within `radius` of the point.
bool Touches(engine::Vec2 point, float radius, LayerMask mask);

}  // namespace game::economy
