#pragma once
// SnatchArea: the rectangle of a level where the princess is snatched. The first time the hero
// steps into it during play, the game holds still (the hero stops, enemies and doors wait), the
// snatcher is called to take the princess and carry her to the level's final position, and once
// it has arrived (it starts the game again there) a banner tells the player what happened.
// Placed in a map as a rectangle object ("Boss/SnatchArea"); the level manager's `finalPos`
// names where she is carried, out of the hero's reach.
#include <string>

#include "engine/content/MapShape.h"
#include "engine/core/Component.h"
#include "game/camera/BoundaryData.h"
#include "game/player/LayerChecker.h"

namespace game {

class SnatchArea : public engine::Component, public engine::MapShapeReceiver {
  ENGINE_CLASS(SnatchArea)

 public:
  BoundaryData boundaryData;  // relative to the area's position
  LayerMask targetMask;       // the hero's layer(s)
  std::string takenText = "The princess has been taken!";
  float giveUpSeconds = 10;  // play goes on by itself if the snatcher never arrives
  bool triggered = false;

  void OnMapShape(const engine::MapShape& shape) override;
  void LateUpdate() override;

 private:
  engine::Routine _Snatch();
};

}  // namespace game
