#pragma once
// A key lying in a level. Touching it makes it the key the hero carries (replacing any
// other); a key already carried or already used on its door is not there any more.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "game/levels/keys/KeyObject.h"

namespace game {

class KeyController : public engine::Component {
  ENGINE_CLASS(KeyController)
 public:
  const KeyObject* keyObject = nullptr;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::AudioClipHandle takeSfx;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool _taken = false;
};

}  // namespace game
