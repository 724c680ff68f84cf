#pragma once
// One segment of a segmented bar: shows the filled or the empty sprite in its image.
#include "engine/ui/Image.h"

namespace game {

class BarFragment : public engine::Component {
  ENGINE_CLASS(BarFragment)
 public:
  engine::Ref<engine::Image> healthImage;
  engine::SpriteHandle hasBar;
  engine::SpriteHandle hasNotBar;

  void PutBar();
  void RemoveBar();
};

}  // namespace game
