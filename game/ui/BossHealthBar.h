#pragma once
// BossHealthBar: the HUD's bar for a final boss. While a boss fights (its card is gone and it
// is not yet dying) the bar shows its name and the share of its health left; otherwise it is
// hidden. It reads the boss every frame, so nothing has to tell it about the fight.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class BossHealthBar : public engine::Component {
  ENGINE_CLASS(BossHealthBar)
 public:
  engine::Ref<engine::GameObject> frame;  // shown during a fight
  engine::Ref<engine::Image> fill;        // a filled image
  engine::Ref<engine::Text> nameText;

  void LateUpdate() override;
};

}  // namespace game
