#pragma once
// What the hero needs of its power-up owner: whether one is held, and its use. The power-up owner
// component implements it so the hero does not depend on the power-up kit.
namespace game {

class IPowerUpOwner {
 public:
  virtual ~IPowerUpOwner() = default;
  virtual void Attack() = 0;
  virtual bool HasPowerUp() const = 0;
};

}  // namespace game
