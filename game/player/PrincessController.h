#pragma once
// The princess: reaching her wins the game; the princess boss hides and shows her.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class PrincessController : public engine::Component {
  ENGINE_CLASS(PrincessController)
 public:
  // Searched while empty; otherwise built from "Characters/Princess" at (0, -30, 0).
  static PrincessController* instance();

  engine::Ref<engine::SpriteRenderer> spriteHolder;
  std::vector<engine::AudioClipHandle> damageVoices;
  std::vector<engine::AudioClipHandle> winVoices;

  void Win();
  void Hide();
  void Show();
};

}  // namespace game
