/*
 * Turns PNG or JPEG bytes into an RGBA32 surface, refusing bad input before decoding where the
 * header already shows it. DecodeImage checks the byte count, has ProbeImage read the format and
 * dimensions, compares those with the limits, and then hands the bytes to SDL_image. ProbeImage
 * picks the format by the leading bytes. The decoded surface is held in a unique_ptr from the
 * start, so an early return frees it.
 */
#include "engine/platform/ImageDecode.h"

#include <SDL2/SDL_image.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t _Be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t _Be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

std::optional<ImageInfo> _Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

// The 24 bytes are 8 of signature, 4 of length, 4 of type and 4 each for width and height.
std::optional<ImageInfo> _ProbePng(std::span<const std::uint8_t> b, std::string* error) {
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (b.size() < 24) return _Fail(error, "PNG data too short for its header");
  if (_Be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) return _Fail(error, "PNG data without an IHDR header");
  const std::uint32_t width = _Be32(&b[16]);
  const std::uint32_t height = _Be32(&b[20]);
  // The fields are unsigned 32-bit, so a value above INT_MAX would not fit the int casts below and
  // could turn negative, passing under the limits.
  if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) return _Fail(error, "PNG header with invalid dimensions");
  return ImageInfo{ImageFormat::Png, int(width), int(height)};
}

bool _IsStartOfFrame(std::uint8_t marker) {
  // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks from segment to segment until a frame header. After FF E0 at offset 2, pos is 4; a length
// of 16 moves it to 20, where the next FF must stand.
std::optional<ImageInfo> _ProbeJpeg(std::span<const std::uint8_t> b, std::string* error) {
  std::size_t pos = 2;
  while (pos < b.size()) {
    if (b[pos] != 0xFF) return _Fail(error, "JPEG data with a broken marker sequence");
    while (pos < b.size() && b[pos] == 0xFF) ++pos;
    if (pos >= b.size()) break;
    const std::uint8_t marker = b[pos++];
    // These markers stand alone, with no length field to skip.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return _Fail(error, "JPEG data without a frame header");
    if (pos + 2 > b.size()) break;
    const std::size_t length = _Be16(&b[pos]);
    // The length counts its own two bytes, so less than 2 is impossible.
    if (length < 2) return _Fail(error, "JPEG data with a broken segment length");
    if (pos + length > b.size()) break;
    if (_IsStartOfFrame(marker)) {
      // Length 2, precision 1, height 2, width 2 and component count 1 make 8 bytes, hence height
      // at +3 and width at +5.
      if (length < 8) return _Fail(error, "JPEG frame header too short");
      const int height = _Be16(&b[pos + 3]);
      const int width = _Be16(&b[pos + 5]);
      if (width == 0 || height == 0) return _Fail(error, "JPEG frame header with invalid dimensions");
      return ImageInfo{ImageFormat::Jpeg, width, height};
    }
    pos += length;
  }
  return _Fail(error, "JPEG data truncated before its frame header");
}

DecodedImage _Null(std::string* error, const std::string& why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

std::optional<ImageInfo> ProbeImage(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return _ProbePng(bytes, error);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return _ProbeJpeg(bytes, error);
  return _Fail(error, "not a PNG or JPEG image");
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits, std::string* error) {
  if (bytes.empty()) return _Null(error, "empty image data");
  // SDL_RWFromConstMem takes the size as an int, so INT_MAX caps it whatever maxBytes says.
  if (bytes.size() > limits.maxBytes || bytes.size() > std::size_t(INT_MAX)) {
    return _Null(error, "image data of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                            std::to_string(limits.maxBytes));
  }
  const std::optional<ImageInfo> info = ProbeImage(bytes, error);
  if (!info) return nullptr;
  if (info->width > limits.maxWidth || info->height > limits.maxHeight) {
    return _Null(error, "image of " + std::to_string(info->width) + "x" + std::to_string(info->height) +
                            " pixels is over the limit of " + std::to_string(limits.maxWidth) + "x" +
                            std::to_string(limits.maxHeight));
  }

  const char* type = info->format == ImageFormat::Png ? "PNG" : "JPG";
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!source) return _Null(error, std::string("could not read the image data: ") + SDL_GetError());
  SDL_ClearError();
  // The 1 makes SDL_image close source, on failure too; the stream reads the bytes in place,
  // without a copy.
  DecodedImage loaded(IMG_LoadTyped_RW(source, 1, type));
  if (!loaded) return _Null(error, std::string("could not decode the ") + type + " image: " + IMG_GetError());
  // The limits were checked against the header, so a surface of another size has not passed them.
  if (loaded->w != info->width || loaded->h != info->height) {
    return _Null(error, std::string("the ") + type + " image decoded to other dimensions than its header declares");
  }
  if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
  DecodedImage converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!converted) return _Null(error, std::string("could not convert the image to RGBA: ") + SDL_GetError());
  return converted;
}

}  // namespace engine
