#pragma once
// XORCryptoTransform: the chaining XOR block transform that keeps record files from being
// plain text. Each 4-byte little-endian word is XORed with the previous plain word (the file
// key for the first one); 0 to 3 tail bytes are XORed with the low-order bytes of the chaining
// value. It only obscures: there is no integrity check.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace persistence {

// The chaining value every file starts from, in both directions. It is a setting, not a
// secret worth protecting, but it is still never written to the log.
inline constexpr uint32_t kDefaultFileKey = 0x2F6A9C41u;

class XORCryptoTransform {
 public:
  static constexpr int InputBlockSize = 4;
  static constexpr int OutputBlockSize = 4;
  static constexpr bool CanTransformMultipleBlocks = true;
  static constexpr bool CanReuseTransform = true;

  explicit XORCryptoTransform(bool encrypt, uint32_t fileKey = kDefaultFileKey)
      : previous(fileKey), encrypting(encrypt) {}

  // Transforms input.size() bytes into output (written up to output's end, never past it) and
  // returns input.size(). A final partial word is read as if padded with zero bytes; only its
  // first input.size() % 4 output bytes exist.
  size_t TransformBlock(std::span<const uint8_t> input, std::span<uint8_t> output);

  // The 0 to 3 bytes left when a stream ends, transformed into a new buffer of the same size.
  std::vector<uint8_t> TransformFinalBlock(std::span<const uint8_t> input);

  void Dispose() {}

  uint32_t previous;
  bool encrypting;
};

}  // namespace persistence
