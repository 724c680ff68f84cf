#pragma once
// Single-shot launchers: one shot, then a cool-down of shootRate during which Attack() is
// ignored; the holder cannot interrupt them.
#include "game/combat/CombatRangedGameObject.h"

namespace game::CombatSystem2D {

class OneShootController : public CombatRangedGameObject {
  ENGINE_CLASS(OneShootController)
 public:
  void Attack() override;
  void StopAttack() override {}
  void StopAttack(float) override {}

 private:
  engine::Routine _Pattern();
};

// A one-shot launcher that keeps its template's targets whatever the holder sets.
class HeavyLauncherController : public OneShootController {
  ENGINE_CLASS(HeavyLauncherController)
 public:
  void SetTargetLayerMask(LayerMask) override {}
  void SetTargetTags(const TagList&) override {}
};

class SpellLauncherController : public OneShootController {
  ENGINE_CLASS(SpellLauncherController)
};

}  // namespace game::CombatSystem2D
