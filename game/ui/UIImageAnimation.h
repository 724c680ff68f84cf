#pragma once
// Loops one clip of a sprite sheet on a UI image (the walking hero of the loading page, the
// spinning coin of the HUD). Runs on real time when asked, so it keeps moving while paused.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SpriteSheet.h"

namespace game {

class UIImageAnimation : public engine::Component {
  ENGINE_CLASS(UIImageAnimation)
 public:
  std::string sheet;  // content path, "sprites/hero.json"
  std::string clip = "Idle";
  bool unscaledTime = true;

  // Switches to another sheet and clip, from its first frame.
  void Play(const std::string& sheetPath, const std::string& clipName);

  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<const engine::SpriteSheet> _sheet;
  const engine::AnimationClip* _clip = nullptr;
  float _time = 0;
};

}  // namespace game
