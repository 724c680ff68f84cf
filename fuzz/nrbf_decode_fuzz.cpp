// libFuzzer entry for the record decoder: any input either decodes or raises NrbfDecodeError,
// and a decoded value written and read twice is stable. The first byte picks whether the rest
// is taken as a plain stream or as a record file through the cipher.
//   build/nrbf_decode_fuzz -max_len=4096 CORPUS_DIR
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/persistence/CipherStream.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace persistence;
  if (size == 0) return 0;
  std::span<const uint8_t> input(data + 1, size - 1);
  std::vector<uint8_t> plain;
  if (data[0] & 1) {
    plain = DecryptBytes(input);
    input = plain;
  }
  try {
    const SaveValue value = DecodeNrbf(input);
    const SaveValue once = DecodeNrbf(EncodeNrbf(value));
    if (!(DecodeNrbf(EncodeNrbf(once)) == once)) std::abort();
  } catch (const NrbfDecodeError&) {
  }
  return 0;
}
