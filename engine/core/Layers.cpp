/*
 * Keeps one table of layer names for the whole process, built on first use. Lookups scan it in
 * both directions, and renaming or resetting changes what later lookups find.
 */
#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::_Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

int Layers::NameToLayer(std::string_view name) {
  auto& n = _Names();
  // Unnamed slots are skipped, so an empty name gives -1 and not 3; of duplicates the lowest layer
  // wins.
  for (int i = 0; i < kCount; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  // Refers into the table, so a later SetName or Reset changes the text the caller sees.
  return _Names()[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // Unknown names add no bit: "Water", "UI" and an unknown one give 0x30.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) _Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::Reset() {
  auto& n = _Names();
  n = {};
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

}  // namespace engine
