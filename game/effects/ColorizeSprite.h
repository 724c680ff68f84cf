#pragma once
// ColorizeSprite: holds a renderer at a fixed flash look (shields, frozen enemies) by pushing
// "_FlashAmount", "_FlashColor" and "_Color" to its own material every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace game {

class ColorizeSprite : public engine::Component {
  ENGINE_CLASS(ColorizeSprite)

 public:
  float flashAmount = 1;
  engine::Color color = engine::Color::White();       // written as "_FlashColor"
  engine::Color flashColor = engine::Color::White();  // written as "_Color"
  engine::Ref<engine::Renderer> _renderer;

  void Awake() override;
  void Update() override;
};

}  // namespace game
