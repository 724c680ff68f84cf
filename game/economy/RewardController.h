#pragma once
// A reward thrown out by the reward spawner or a collectables chest: locked for its first
// 0.4 s, it hangs where its flight ends, drops away once it is off the floor, and gives the
// hero one gold piece when he touches it.
#include "game/economy/PickUpGameObject.h"
#include "game/economy/Settling.h"

namespace game {

class RewardController : public CombatSystem2D::PickUpGameObject {
  ENGINE_CLASS(RewardController)
 public:
  static constexpr float kLockOut = 0.4f;

  LayerMask layerGt = economy::kFloorLayers;
  bool isFalling = false;
  bool stopped = false;

  bool isTouching() const { return economy::IsOverGround(*gameObject(), layerGt); }

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 protected:
  void OnCollisionLayer(int) override {}
  void ObjectWasPickedUp(engine::GameObject* owner) override;

 private:
  void _StartStopSequence();
};

}  // namespace game
