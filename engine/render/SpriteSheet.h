#pragma once
// A sprite sheet described by JSON next to its image:
//   {"image": "hero.png", "pixelsPerUnit": 50,
//    "frames": [{"x","y","w","h","pivotX","pivotY"}...],
//    "clips": {"Idle": {"frames": [0,1,2], "fps": 6, "loop": true,
//                       "events": [{"frame": 1, "function": "OnStep", "string": "x"}]}}}
// Frame rectangles are image pixels (y down); pivots are fractions, (0, 0) bottom-left.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// The one optional argument of an animation event.
using AnimationEventArg = std::variant<std::monostate, std::string, float>;

struct AnimationEvent {
  int frame = 0;  // index into the clip's frame list
  std::string function;
  AnimationEventArg arg;
};

struct AnimationClip {
  std::string name;
  std::vector<int> frames;  // indices into the sheet's sprites
  float fps = 10;
  bool loop = true;
  std::vector<AnimationEvent> events;  // by frame
  float Length() const { return frames.empty() || fps <= 0 ? 0.f : static_cast<float>(frames.size()) / fps; }
};

class SpriteSheet {
 public:
  // Cached by path; null with *error ("<file>: <what>") on a bad file.
  static std::shared_ptr<const SpriteSheet> Load(const std::string& contentPath, std::string* error = nullptr);
  static std::shared_ptr<const SpriteSheet> Parse(const Json& j, const std::string& path,
                                                  std::shared_ptr<Texture> texture, std::string* error);
  static void ClearCache();

  std::string path;
  std::vector<SpriteHandle> sprites;
  std::map<std::string, AnimationClip> clips;
  const AnimationClip* FindClip(const std::string& name) const;
};

}  // namespace engine
