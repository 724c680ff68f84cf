#pragma once
// One companion dragon as data: its identifier, price, store picture and animation, and the
// template of the companion that flies beside the hero. The repository's template holds one
// per dragon, each on a child object of its own. `tint` colours the shared artwork, so that
// dragons drawn from one sheet still look apart in the store.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/flow/Identifiers.h"

namespace game {

class DragonObject : public engine::Component {
  ENGINE_CLASS(DragonObject)
 public:
  DragonId dragonId = DragonId::None;
  int dragonCost = 1000;
  std::string animator;  // the store's animation, "sprites/dragon.json#Fly"
  engine::SpriteHandle dragonSprite;
  std::string dragonGameObject;  // the companion's template path
  engine::Color tint{1, 1, 1, 1};

  bool IsUnlocked() const;
  // Spends the price from the saved coins and records the dragon as owned.
  bool Unlock();
};

}  // namespace game
