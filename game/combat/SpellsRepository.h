#pragma once
// The shared holder of the spell templates that power-ups hand out. Nothing reads it yet.
#include "engine/core/Component.h"

namespace game {

class SpellsRepository : public engine::Component {
  ENGINE_CLASS(SpellsRepository)
 public:
  static constexpr const char* kTemplate = "Spells/PowerUpRepository";

  // Searched on every access, else made from its template; survives scene loads.
  static SpellsRepository* instance();
};

}  // namespace game
