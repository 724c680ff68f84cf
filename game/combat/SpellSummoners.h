#pragma once
// Summoners: weapons that make one thing at each of a set of summon points, one every
// shootRate seconds, then stop. SpellSummonController makes damaging spell objects;
// SummonProjectilesController makes projectiles and launches each projectileAttackDelay after
// it appears. A second Attack() while a round runs is ignored.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/CombatRangedGameObject.h"

namespace game::CombatSystem2D {

// Its direct children mark the summon points.
class SummonPoints : public engine::Component {
  ENGINE_CLASS(SummonPoints)
 public:
  // World positions of the children, in child order.
  std::vector<engine::Vec2> GetPoints() const;
};

// What the two summoners share: the round over the summon points.
class SummonerGameObject : public CombatRangedGameObject {
  ENGINE_CLASS(SummonerGameObject)
 public:
  engine::Ref<SummonPoints> summonPoints;
  std::string summonObjectPrefab;  // template path

  // Starts a round unless one is running; the round sets isShooting at once.
  void Attack() override;
  void StopAttack() override {}
  virtual void SummonObject(engine::Vec2 position) = 0;

 protected:
  // The template instance at (x, y, 0), or null (with one warning per summoner) when it cannot
  // be built or lacks T; such an instance is removed again.
  template <class T> T* _Summon(engine::Vec2 position);

 private:
  engine::Routine _HandleSummon();
  void _WarnOnce(const std::string& what);
  bool _warned = false;
};

class SpellSummonController : public SummonerGameObject {
  ENGINE_CLASS(SpellSummonController)
 public:
  void Update() override;
  void SummonObject(engine::Vec2 position) override;
};

class SummonProjectilesController : public SummonerGameObject {
  ENGINE_CLASS(SummonProjectilesController)
 public:
  float projectileAttackDelay = 1;

  void SummonObject(engine::Vec2 position) override;
};

}  // namespace game::CombatSystem2D
