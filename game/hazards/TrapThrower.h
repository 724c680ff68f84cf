#pragma once
// A trap that throws: startDelay after it is switched on, and then every throwInterval seconds,
// it sends each of its throwables that is at rest along one direction, delayBetweenObjects
// apart. A throwable comes back to its place by itself (below y -10, or on the ground for a
// fire throwable); one that has gone maxTravel from its place is brought back by the thrower,
// so a level can keep a throw inside one lane.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hazards/ThrowableObject.h"

namespace game {

class TrapThrower : public engine::Component {
  ENGINE_CLASS(TrapThrower)
 public:
  std::vector<engine::Ref<ThrowableObject>> throwables;
  MoveTrapDirection moveTrapDirection = MoveTrapDirection::Down;
  float speed = 4;
  float startDelay = 1;
  float throwInterval = 3;  // from the start of one volley to the start of the next
  float delayBetweenObjects = 0.25f;
  float maxTravel = 0;  // world units; 0 leaves the return to the throwables
  engine::AudioClipHandle launchSfx;
  int volleys = 0;  // started so far

  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine _Throw();
};

}  // namespace game
