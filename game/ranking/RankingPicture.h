#pragma once
// A player's picture as the score service sends it: base64 text of PNG or JPEG bytes. The
// text comes from other players through the service, so every step is bounded and checked.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace game::ranking {

inline constexpr std::size_t kMaxPictureBytes = 512 * 1024;
inline constexpr int kMaxPictureSide = 512;

// A texture of the decoded picture, or null with the reason in *error.
std::shared_ptr<engine::Texture> DecodePicture(std::string_view base64, std::string* error = nullptr);

}  // namespace game::ranking
