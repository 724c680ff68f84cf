/*
 * Converts bytes to padded Base64 text and back. Encoding packs three bytes into four 6-bit
 * characters. Decoding is strict: it checks length and size limit before allocating, then rejects
 * foreign characters, misplaced padding and non-zero spare bits.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Outside the 0 to 63 range of real values, so it can't be mistaken for a decoded character.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> _MakeReverse() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<std::uint8_t, 256> kReverse = _MakeReverse();

std::optional<std::vector<std::uint8_t>> _Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // Eight bits fill two characters, the second ending in four zero bits.
    const std::uint32_t v = std::uint32_t(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text, std::size_t maxDecodedBytes,
                                                      std::string* error) {
  if (text.size() % 4 != 0) return _Fail(error, "base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
  std::size_t padding = 0;
  // A non-empty text has at least four characters here, so looking at the second to last is in
  // range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t decodedSize = text.size() / 4 * 3 - padding;
  if (decodedSize > maxDecodedBytes) {
    return _Fail(error, "base64: decodes to " + std::to_string(decodedSize) + " bytes, more than the limit of " +
                            std::to_string(maxDecodedBytes));
  }

  std::vector<std::uint8_t> out;
  out.reserve(decodedSize);
  const std::size_t dataChars = text.size() - padding;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < dataChars; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::uint8_t v = kReverse[c];
    if (v == kInvalid) {
      // Only the last one or two '=' were counted as padding, so "A===" fails at position 1.
      if (c == '=') return _Fail(error, "base64: padding at position " + std::to_string(i) + " before the end");
      return _Fail(error, "base64: invalid character at position " + std::to_string(i));
    }
    acc = (acc << 6) | v;
    bits += 6;
    // At most 4 bits carry over between characters. "TWE=" gives 19, 22, 4: after two characters
    // 1238 >> 4 yields 77 and leaves 6, then 388 >> 2 yields 97 and leaves 0. "TWF=" would leave 1
    // and be refused below.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  // Left-over bits must be zero, or two different texts would decode to the same bytes.
  if (acc != 0) return _Fail(error, "base64: non-zero bits before the padding");
  return out;
}

}  // namespace engine
