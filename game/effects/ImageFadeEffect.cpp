/*
 * Registers the image fade, whose behaviour comes from its ColorFadeEffect base.
 */
#include "game/effects/ImageFadeEffect.h"

ENGINE_REGISTER_COMPONENT(game::ImageFadeEffect, "ImageFadeEffect", game::ImageFadeEffect::RegisterFields(r);)
