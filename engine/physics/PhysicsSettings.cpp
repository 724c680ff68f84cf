/*
 * Holds the project's layer names, layer collision matrix, gravity and query switches, and reads
 * them from JSON. Load fills a local copy and hands it over only when the whole file is valid, so
 * Project can fall back to the built-in defaults after an error. Layer names must be read before
 * the ignore pairs, which may refer to them. ApplyLayerNames then publishes the names to Layers.
 */
#include "engine/physics/PhysicsSettings.h"
#include "BuildPaths.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace engine {

PhysicsSettings::PhysicsSettings() {
  // Every bit set means every layer collides with every other and with itself, so the file only
  // has to list exceptions.
  collides.fill(0xFFFFFFFFu);
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  // Index 2 must agree with Physics2D::kDefaultRaycastLayers, which masks out that bit.
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
}

bool PhysicsSettings::Collide(int a, int b) const {
  // The range check also protects the shift below, which is undefined for a negative count or one
  // of 32 and more.
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
  return (collides[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::SetCollide(int a, int b, bool on) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
  // Both rows are written to keep the matrix symmetric, so Collide(a, b) equals Collide(b, a).
  // Turning off 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
  auto set = [on](uint32_t& row, int bit) { row = on ? (row | (1u << bit)) : (row & ~(1u << bit)); };
  set(collides[static_cast<size_t>(a)], b);
  set(collides[static_cast<size_t>(b)], a);
}

namespace {
int LayerIndex(const PhysicsSettings& s, const nlohmann::json& j) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    return v >= 0 && v < PhysicsSettings::kLayers ? v : -1;
  }
  // Unnamed layers are skipped, so an empty string never matches one. If two layers share a name,
  // the lowest index wins.
  if (j.is_string())
    for (int i = 0; i < PhysicsSettings::kLayers; ++i)
      if (!s.layerNames[static_cast<size_t>(i)].empty() && s.layerNames[static_cast<size_t>(i)] == j.get<std::string>())
        return i;
  return -1;
}
}  // namespace

bool PhysicsSettings::Load(const std::string& path, PhysicsSettings& out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what;
    return false;
  };
  std::ifstream f(path);
  if (!f) return fail("cannot be read");
  // The false argument turns off exceptions: bad syntax gives a discarded value, which the next
  // line tests.
  nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  PhysicsSettings s;
  if (j.contains("layers")) {
    const auto& layers = j["layers"];
    if (!layers.is_object()) return fail("'layers' must be an object of number -> name");
    // A "layers" object replaces the default names entirely, so a layer it leaves out ends up
    // unnamed.
    s.layerNames = {};
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      int idx = -1;
      try {
        size_t used = 0;
        idx = std::stoi(it.key(), &used);
        // stoi stops at the first non-digit, so "3x" reads as 3 with used = 1. Comparing with the
        // key length of 2 rejects it.
        if (used != it.key().size()) idx = -1;
      } catch (...) {
        idx = -1;
      }
      if (idx < 0 || idx >= kLayers) return fail("layer '" + it.key() + "' is not a number from 0 to 31");
      if (!it.value().is_string()) return fail("layer " + it.key() + ": name must be a string");
      s.layerNames[static_cast<size_t>(idx)] = it.value().get<std::string>();
    }
  }
  if (j.contains("ignore")) {
    const auto& ign = j["ignore"];
    if (!ign.is_array()) return fail("'ignore' must be a list of [layer, layer] pairs");
    for (size_t i = 0; i < ign.size(); ++i) {
      const auto& p = ign[i];
      if (!p.is_array() || p.size() != 2) return fail("ignore item " + std::to_string(i) + ": expected [layer, layer]");
      int a = LayerIndex(s, p[0]), b = LayerIndex(s, p[1]);
      if (a < 0 || b < 0) return fail("ignore item " + std::to_string(i) + ": unknown layer " + (a < 0 ? p[0] : p[1]).dump());
      s.SetCollide(a, b, false);
    }
  }
  if (j.contains("gravity")) {
    const auto& g = j["gravity"];
    if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
      return fail("'gravity' must be [x, y]");
    s.gravity = {g[0].get<float>(), g[1].get<float>()};
  }
  auto readBool = [&](const char* key, bool& dst) {
    // A missing key counts as success and keeps the default.
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return fail(std::string("'") + key + "' must be true or false");
    dst = j[key].get<bool>();
    return true;
  };
  if (!readBool("queriesHitTriggers", s.queriesHitTriggers)) return false;
  if (!readBool("queriesStartInColliders", s.queriesStartInColliders)) return false;
  out = s;
  return true;
}

PhysicsSettings PhysicsSettings::Project() {
  PhysicsSettings s;
  std::string error;
  // A failed Load has not touched s, so it still holds the constructor's defaults when returned.
  if (!Load(std::string(GAME_CONTENT_DIR) + "/settings/physics.json", s, &error))
    Log::Error("Physics settings: ", error, " (using built-in defaults)");
  return s;
}

void PhysicsSettings::ApplyLayerNames() const {
  // Empty names are passed on too, so a name set earlier does not linger on a layer that these
  // settings leave unnamed.
  for (int i = 0; i < kLayers; ++i) Layers::SetName(i, layerNames[static_cast<size_t>(i)]);
}

}  // namespace engine
