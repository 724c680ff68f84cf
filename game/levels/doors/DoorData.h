#pragma once
// A door's saved shape, kept for the save format's sake: nothing stores it.
namespace game {

struct DoorData {
  bool isClosed = false;
};

}  // namespace game
