/*
 * Cuts a byte stream of any piece sizes into the 4-byte blocks the transform needs and passes each
 * result to the sink in order. _block holds the bytes of an unfinished block between writes. Close
 * must be called at the end, or the last 1 to 3 bytes never reach the sink.
 */
#include "game/persistence/CipherStream.h"

#include <algorithm>
#include <stdexcept>

namespace persistence {

CipherStream::CipherStream(XORCryptoTransform transform, Sink sink)
    : _transform(transform), _sink(std::move(sink)) {}

void CipherStream::Write(std::span<const uint8_t> data) {
  if (_closed) throw std::logic_error("write to a closed cipher stream");
  while (!data.empty()) {
    // Only possible with no bytes waiting, or the order would change. With 10 bytes, 8 go through
    // here and 2 stay for _block.
    if (_filled == 0 && data.size() >= 4) {
      // Whole blocks straight from the caller's buffer, without copying them first.
      const size_t whole = data.size() & ~size_t{3};
      std::vector<uint8_t> out(whole);
      _transform.TransformBlock(data.first(whole), out);
      _sink(out);
      data = data.subspan(whole);
      continue;
    }
    // Takes no more than the block lacks: with 2 bytes waiting and 3 arriving, 2 complete the
    // block and 1 starts the next.
    const size_t take = std::min(data.size(), 4 - _filled);
    std::copy_n(data.begin(), take, _block.begin() + _filled);
    _filled += take;
    data = data.subspan(take);
    if (_filled == 4) {
      std::array<uint8_t, 4> out{};
      _transform.TransformBlock(_block, out);
      _sink(out);
      _filled = 0;
    }
  }
}

void CipherStream::Close() {
  if (_closed) return;
  // Set before the flush, so the tail is sent at most once even if the sink throws.
  _closed = true;
  if (_filled == 0) return;
  const std::vector<uint8_t> tail = _transform.TransformFinalBlock(std::span(_block).first(_filled));
  _sink(tail);
}

namespace {

std::vector<uint8_t> _Run(std::span<const uint8_t> in, bool encrypt, uint32_t fileKey) {
  std::vector<uint8_t> out;
  out.reserve(in.size());
  CipherStream stream(XORCryptoTransform(encrypt, fileKey),
                      [&](std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); });
  stream.Write(in);
  stream.Close();
  return out;
}

}  // namespace

std::vector<uint8_t> EncryptBytes(std::span<const uint8_t> plain, uint32_t fileKey) {
  return _Run(plain, true, fileKey);
}

std::vector<uint8_t> DecryptBytes(std::span<const uint8_t> cipher, uint32_t fileKey) {
  return _Run(cipher, false, fileKey);
}

}  // namespace persistence
