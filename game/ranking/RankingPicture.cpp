/*
 * Turns base64 text into a texture in two steps, decoding the text to bytes and the bytes to an
 * image, and gives up at the first that fails with a reason naming that step.
 */
#include "game/ranking/RankingPicture.h"

#include "engine/platform/Base64.h"
#include "engine/platform/ImageDecode.h"

namespace game::ranking {

std::shared_ptr<engine::Texture> DecodePicture(std::string_view base64, std::string* error) {
  std::string why;
  if (base64.empty()) {
    if (error) *error = "no picture";
    return nullptr;
  }
  auto bytes = engine::Base64Decode(base64, kMaxPictureBytes, &why);
  if (!bytes) {
    if (error) *error = "picture is not valid base64: " + why;
    return nullptr;
  }
  engine::ImageLimits limits;
  // The byte limit given to the base64 step is repeated here, beside the limit of 512 pixels a
  // side.
  limits.maxBytes = kMaxPictureBytes;
  limits.maxWidth = kMaxPictureSide;
  limits.maxHeight = kMaxPictureSide;
  engine::DecodedImage image = engine::DecodeImage(*bytes, limits, &why);
  if (!image) {
    if (error) *error = "picture is not a readable PNG or JPEG image: " + why;
    return nullptr;
  }
  return std::make_shared<engine::Texture>(image.release(), "ranking picture");
}

}  // namespace game::ranking
