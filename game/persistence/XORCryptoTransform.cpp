/*
 * Encrypts or decrypts bytes by chaining XOR over 4-byte words, carrying the chain from call to
 * call in `previous`.
 */
#include "game/persistence/XORCryptoTransform.h"

namespace persistence {

size_t XORCryptoTransform::TransformBlock(std::span<const uint8_t> input, std::span<uint8_t> output) {
  for (size_t off = 0; off < input.size(); off += 4) {
    uint32_t w = 0;
    for (size_t i = 0; i < 4 && off + i < input.size(); ++i) w |= static_cast<uint32_t>(input[off + i]) << (8 * i);
    const uint32_t o = w ^ previous;
    for (size_t i = 0; i < 4 && off + i < output.size(); ++i) output[off + i] = static_cast<uint8_t>(o >> (8 * i));
    // Both directions chain on the plain word: with key 5, plain 3 becomes 6, and 6 ^ 5 restores
    // 3.
    previous = encrypting ? w : o;
  }
  return input.size();
}

std::vector<uint8_t> XORCryptoTransform::TransformFinalBlock(std::span<const uint8_t> input) {
  std::vector<uint8_t> out(input.size());
  TransformBlock(input, out);
  return out;
}

}  // namespace persistence
