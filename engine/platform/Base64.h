#pragma once
// Base64 (standard alphabet, padded) for binary payloads carried inside JSON, such as the
// players' pictures sent by the score service. Decoding is strict because its input comes from
// the network: anything but canonical base64 is refused rather than guessed at.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// Refuses characters outside the alphabet (white space included), a length that is not a
// multiple of four, '=' anywhere but in the last two places, non-zero bits left over before
// the padding, and inputs that would decode to more than maxDecodedBytes. On failure returns
// nothing and, when error is given, says why.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text, std::size_t maxDecodedBytes,
                                                      std::string* error = nullptr);

}  // namespace engine
