#pragma once
// A sword lying in a level: the hero picks it up by touch and carries one more sword.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class SwordPick : public engine::Component {
  ENGINE_CLASS(SwordPick)
 public:
  engine::AudioClipHandle swordSfx;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
