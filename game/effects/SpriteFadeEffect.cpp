/*
 * Registers the sprite fade, whose behaviour comes from its ColorFadeEffect base.
 */
#include "game/effects/SpriteFadeEffect.h"

ENGINE_REGISTER_COMPONENT(game::SpriteFadeEffect, "SpriteFadeEffect", game::SpriteFadeEffect::RegisterFields(r);)
