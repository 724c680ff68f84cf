#pragma once
// Streaming wrappers that drive an XORCryptoTransform the way a block-cipher stream does:
// whole 4-byte blocks go through TransformBlock as they complete, and the 0 to 3 bytes left at
// the end go through TransformFinalBlock. Data may arrive in pieces of any size.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "game/persistence/XORCryptoTransform.h"

namespace persistence {

class CipherStream {
 public:
  using Sink = std::function<void(std::span<const uint8_t>)>;

  // `sink` receives the transformed bytes, in order, as they become final.
  CipherStream(XORCryptoTransform transform, Sink sink);

  void Write(std::span<const uint8_t> data);
  // Flushes the partial block. Further writes are an error.
  void Close();

 private:
  XORCryptoTransform _transform;
  Sink _sink;
  std::array<uint8_t, 4> _block{};
  size_t _filled = 0;
  bool _closed = false;
};

// Whole-buffer helpers for tests and tools: one pass through a fresh transform.
std::vector<uint8_t> EncryptBytes(std::span<const uint8_t> plain, uint32_t fileKey = kDefaultFileKey);
std::vector<uint8_t> DecryptBytes(std::span<const uint8_t> cipher, uint32_t fileKey = kDefaultFileKey);

}  // namespace persistence
