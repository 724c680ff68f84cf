#pragma once
// Decoding PNG and JPEG bytes that come from outside the game (the players' pictures sent by
// the score service). The data is untrusted: its size and its declared dimensions are checked
// against limits before the decoder allocates anything, and broken data gives an error, never
// a crash.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct FreeSurface {
  void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
using DecodedImage = std::unique_ptr<SDL_Surface, FreeSurface>;

struct ImageLimits {
  std::size_t maxBytes = 4 << 20;
  int maxWidth = 2048;
  int maxHeight = 2048;
};

enum class ImageFormat { Png, Jpeg };

struct ImageInfo {
  ImageFormat format = ImageFormat::Png;
  int width = 0;
  int height = 0;
};

// Reads the format and the dimensions from the PNG header or the JPEG frame header, without
// decoding any pixels. Nothing for other data, with the reason in *error when given.
std::optional<ImageInfo> ProbeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// A new RGBA32 surface, or null with the reason in *error when given.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {},
                         std::string* error = nullptr);

}  // namespace engine
