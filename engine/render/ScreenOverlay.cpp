/*
 * Keeps raw pointers to registered overlays, in order and without duplicates; an owner must
 * unregister an overlay before destroying it.
 */
#include "engine/render/ScreenOverlay.h"

#include <algorithm>

namespace engine {

namespace {
// Built on first call, so static initialisers can register too.
std::vector<ScreenOverlay*>& _List() {
  static std::vector<ScreenOverlay*> l;
  return l;
}
}  // namespace

void ScreenOverlay::Register(ScreenOverlay* o) {
  if (std::find(_List().begin(), _List().end(), o) == _List().end()) _List().push_back(o);
}
void ScreenOverlay::Unregister(ScreenOverlay* o) { std::erase(_List(), o); }
const std::vector<ScreenOverlay*>& ScreenOverlay::Registered() { return _List(); }

}  // namespace engine
