#pragma once
// A quick decoder for the PNGs the game ships (8 bits a channel, RGB or RGBA, not interlaced):
// one whole-buffer inflate and the row filters undone straight into a surface of 8-bit channels
// (RGBA32 unless asked for another byte order). Anything else, and any file that is broken, is
// left to SDL_image, which decodes or explains it.
#include <SDL2/SDL.h>

#include <cstdint>
#include <span>

namespace engine {

// A new surface in `format` (RGBA32, ARGB8888, ABGR8888, RGBA8888 or BGRA8888), or null when
// this decoder does not take the file or the format (the caller then decodes it the general
// way). Always null where the build has no libdeflate.
SDL_Surface* DecodePngQuick(std::span<const std::uint8_t> bytes, Uint32 format = SDL_PIXELFORMAT_RGBA32);
// False where the build has no libdeflate.
bool PngQuickDecodeBuiltIn();

}  // namespace engine
