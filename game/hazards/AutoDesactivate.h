#pragma once
// Switches its object off activeDuration seconds after each time it is switched on, with a
// sound at the start. Spell holders end this way, and pooled effects go back to their pool.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class AutoDesactivate : public engine::Component {
  ENGINE_CLASS(AutoDesactivate)
 public:
  float activeDuration = 1;
  engine::AudioClipHandle iniSfx;

  void OnEnable() override;

 private:
  engine::Routine _Countdown();
};

// Marks an energy object; it has no behaviour of its own.
class EnergyController : public engine::Component {
  ENGINE_CLASS(EnergyController)
};

}  // namespace game
