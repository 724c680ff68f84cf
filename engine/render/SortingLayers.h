#pragma once
// The project-wide drawing order of sorting layers, read from content/settings/render.json
// ({"sortingLayers": ["Background", "Default", ...]}). Earlier layers draw first.
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  // Index in the drawing order; an unknown name maps to "Default" (logged once per name).
  static int IdOf(const std::string& name);
  static const std::vector<std::string>& Names();
  // Replaces the order (tests, tools); Reload() reads the settings file again.
  static void Set(std::vector<std::string> names);
  static void Reload();
};

}  // namespace engine
