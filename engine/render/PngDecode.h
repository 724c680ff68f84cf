#pragma once
// A quick decoder for the PNGs the game ships (8 bits a channel, RGB or RGBA, not interlaced):
// one whole-buffer inflate and the row filters undone straight into an RGBA32 surface. Anything
// else, and any file that is broken, is left to SDL_image, which decodes or explains it.
#include <SDL2/SDL.h>

#include <cstdint>
#include <span>

namespace engine {

// A new RGBA32 surface, or null when this decoder does not take the file (the caller then
// decodes it the general way). Always null where the build has no libdeflate.
SDL_Surface* DecodePngQuick(std::span<const std::uint8_t> bytes);
// False where the build has no libdeflate.
bool PngQuickDecodeBuiltIn();

}  // namespace engine
