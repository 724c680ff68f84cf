/*
 * Pushes the three flash values into the renderer's material on each Update, so a changed field
 * shows without any further call. The renderer is looked up once, in Awake; without one, Update
 * does nothing.
 */
#include "game/effects/ColorizeSprite.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace game {

void ColorizeSprite::Awake() { _renderer = GetComponent<engine::Renderer>(); }

void ColorizeSprite::Update() {
  engine::Renderer* r = _renderer.Get();
  if (!r) return;
  engine::Material& m = r->material();
  m.SetFloat("_FlashAmount", flashAmount);
  m.SetColor("_FlashColor", color);
  m.SetColor("_Color", flashColor);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ColorizeSprite, "ColorizeSprite",
  r.Field("flashAmount", &game::ColorizeSprite::flashAmount);
  r.Field("color", &game::ColorizeSprite::color);
  r.Field("flashColor", &game::ColorizeSprite::flashColor);)
