#pragma once
// BossController: the flyer that snatches the princess before play begins. Scene wiring calls
// TakePrincess(); it then flies to the princess, carries her (a copy on its back, the real one
// hidden) to the level's final position, where the game starts, and flies off out of the world
// to be destroyed. One phase flag is set at a time: takingPrincess, goingToGoal, goOut.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/effects/AlphaBlinkEffect.h"

namespace game {

class BossController : public engine::Component {
  ENGINE_CLASS(BossController)

 public:
  static constexpr const char* kTemplate = "Boss/Boss";
  static constexpr float kArrival = 0.3f;     // world units: a goal closer than this is reached
  static constexpr float kPhasePause = 0.3f;  // seconds between reaching a goal and moving on

  // Searched while none is cached; created from its template at (0, -30); dies with its scene.
  static BossController* instance();

  engine::Ref<engine::GameObject> princess;  // the carried copy, a child of the boss
  engine::Ref<AlphaBlinkEffect> alpha;
  engine::AudioClipHandle evilLaughSfx;
  engine::Vec2 direction;
  engine::Vec2 goalPosition;
  engine::Vec2 goOutPosition;  // absolute, 30 to 39 units from the origin on each axis
  float speed = 0;             // world units per second
  bool takingPrincess = false;
  bool goingToGoal = false;
  bool goOut = false;

  void TakePrincess();

  void Awake() override;
  void Update() override;

 private:
  bool _Reached(engine::Vec2 goal);
  engine::Routine _Blink();
  engine::Routine _Carry();
  engine::Routine _Leave();
};

}  // namespace game
