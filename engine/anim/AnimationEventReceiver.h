#pragma once
// Components that want animation events (a clip's marked frames naming a function, with an
// optional string or float) implement this; the animator offers every event to each
// receiver on its object. Return true when the function is one of yours.
#include <string>

#include "engine/render/SpriteSheet.h"

namespace engine {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(const std::string& function, const AnimationEventArg& arg) = 0;
};

}  // namespace engine
