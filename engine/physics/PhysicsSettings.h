#pragma once
// Project-wide physics settings: layer names, which layers collide, gravity and what the
// queries see. Read once from content/settings/physics.json so that level authors change
// the collision matrix without touching code.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct PhysicsSettings {
  static constexpr int kLayers = 32;
  std::array<std::string, kLayers> layerNames;
  // collides[a] bit b: layers a and b make contacts. Symmetric; all on by default.
  std::array<uint32_t, kLayers> collides;
  Vec2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  // A ray that starts inside a collider reports it at distance 0 (ground probes start inside
  // the floor they look for).
  bool queriesStartInColliders = true;
  int velocityIterations = 8;
  int positionIterations = 3;

  PhysicsSettings();
  bool Collide(int a, int b) const;
  void SetCollide(int a, int b, bool on);
  // Parses the settings file; false with one line in *error on bad input.
  static bool Load(const std::string& path, PhysicsSettings& out, std::string* error);
  // The project's file, or the built-in defaults (with a logged error) when it cannot be read.
  static PhysicsSettings Project();
  // Publishes the layer names through Layers::SetName.
  void ApplyLayerNames() const;
};

}  // namespace engine
