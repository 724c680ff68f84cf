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

// A content path split at its first '#': "sprites/hero.json#Idle" is the file and "Idle"; the
// part is "" when there is no '#'.
struct SheetPath {
  std::string file;
  std::string part;
};
SheetPath SplitSheetPath(const std::string& contentPath);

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

  // "sprites/slime.json#Walk" to its clip; null with *error ("clip '<path>': <what>") on a bad
  // path or clip name. Clips point into their sheet, so every sheet named here stays loaded for
  // the whole run, ClearCache or not.
  static const AnimationClip* LoadClip(const std::string& contentPath, std::string* error = nullptr);
};

// Templates name clips as "sprites/<sheet>.json#<clip>"; null or "" for none.
template <>
struct FieldCodec<const AnimationClip*> {
  static constexpr bool kReadsFiles = true;
  static bool Read(const AnimationClip*& out, const Json& j, FieldContext&, std::string* err);
  // The path a loaded clip was read from; null for none or a clip made in code.
  static Json Write(const AnimationClip* const& v);
};

}  // namespace engine
