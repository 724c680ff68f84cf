#pragma once
// TitleCardText: keeps a text (or trim image) on a title card exactly as opaque as the card's
// banner image, its parent, so that the card's single image fade carries the boss's name too.
#include "engine/core/Component.h"

namespace game {

class TitleCardText : public engine::Component {
  ENGINE_CLASS(TitleCardText)
 public:
  void LateUpdate() override;
  void OnEnable() override { LateUpdate(); }
};

}  // namespace game
