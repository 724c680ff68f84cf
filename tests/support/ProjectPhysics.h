#pragma once
// The physics settings the game runs with (content/settings/physics.json: its layers, which of
// them collide, its gravity), so that a test's bodies meet as the game's do.
#include "engine/physics/PhysicsSettings.h"

namespace test_support {

// Throws when the file cannot be read: no test should run on made-up settings.
engine::PhysicsSettings ProjectPhysics();

}  // namespace test_support
