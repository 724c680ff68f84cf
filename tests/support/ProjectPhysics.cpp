/*
 * Loads the game's own physics settings from the content folder into a fresh value for each call,
 * and turns a failed load into an exception carrying the loader's message.
 */
#include "support/ProjectPhysics.h"
#include "BuildPaths.h"

#include <stdexcept>
#include <string>

namespace test_support {

engine::PhysicsSettings ProjectPhysics() {
  engine::PhysicsSettings settings;
  std::string error;
  if (!engine::PhysicsSettings::Load(std::string(GAME_CONTENT_DIR) + "/settings/physics.json", settings, &error))
    throw std::runtime_error("physics settings: " + error);
  return settings;
}

}  // namespace test_support
