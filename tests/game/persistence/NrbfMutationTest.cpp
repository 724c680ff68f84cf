// The decoder over a deterministic corpus of mutated records: every input must decode or fail
// with NrbfDecodeError, and whatever decodes must survive being written and read again. Under
// the sanitizer build this also checks for out-of-bounds reads and leaks on each input.
#include <gtest/gtest.h>

#include <random>

#include "game/persistence/CipherStream.h"
#include "game/persistence/GamePersistenceStore.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"
#include "game/persistence/SaveRecords.h"

using namespace persistence;

namespace {

std::vector<std::vector<uint8_t>> Seeds() {
  const SaveValue rich = SaveClass{
      "Mixed.State",
      {{"name", "gate"}, {"none", SaveNull{}}, {"scene", SceneValue(4)}, {"flag", true}, {"ratio", 0.25f},
       {"at", ToSaveValue(Vector3Serializable{1, 2, 3})}, {"again", ToSaveValue(Vector3Serializable{4, 5, 6})},
       {"inner", SaveClass{"Box", {{"inner", SaveClass{"Box", {{"v", 9}}}}}}}}};
  std::vector<std::vector<uint8_t>> seeds;
  for (const SaveValue& v : {SaveValue(5), SaveValue(2.5f), SaveValue(true), SceneValue(12),
                             ToSaveValue(Vector3Serializable{1, -2, 0}), ToSaveValue(ItemStoreData{3, true, false}),
                             legacy::ToSaveValue(legacy::GameData{1, {2, 3, 0}, 4, 5}), SaveValue("text"), rich}) {
    seeds.push_back(EncodeNrbf(v));
  }
  return seeds;
}

void Mutate(std::vector<uint8_t>& b, std::mt19937& rng) {
  static const uint32_t interesting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 64, 65536};
  const auto pos = [&] { return b.empty() ? 0 : rng() % b.size(); };
  switch (rng() % 8) {
    case 0:
      if (!b.empty()) b[pos()] ^= static_cast<uint8_t>(1u << (rng() % 8));
      break;
    case 1:
      if (!b.empty()) b[pos()] = static_cast<uint8_t>(rng());
      break;
    case 2:
      if (!b.empty()) b[pos()] = static_cast<uint8_t>(rng() % 23);  // a record or type code
      break;
    case 3:
      b.insert(b.begin() + static_cast<long>(pos()), static_cast<uint8_t>(rng()));
      break;
    case 4:
      if (!b.empty()) b.erase(b.begin() + static_cast<long>(pos()));
      break;
    case 5:
      b.resize(pos());
      break;
    case 6: {
      if (b.size() < 4) break;
      const size_t at = rng() % (b.size() - 3);
      const uint32_t v = interesting[rng() % std::size(interesting)];
      for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
      break;
    }
    default: {
      if (b.empty()) break;
      const size_t from = pos();
      const size_t n = std::min<size_t>(1 + rng() % 16, b.size() - from);
      std::vector<uint8_t> chunk(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
      b.insert(b.begin() + static_cast<long>(pos()), chunk.begin(), chunk.end());
      break;
    }
  }
}

}  // namespace

TEST(NrbfMutation, MutatedRecordsDecodeOrFailCleanly) {
  const auto seeds = Seeds();
  std::mt19937 rng(0x5EED);
  size_t decoded = 0;
  size_t rejected = 0;
  for (int n = 0; n < 40000; ++n) {
    std::vector<uint8_t> bytes = seeds[rng() % seeds.size()];
    const bool throughCipher = rng() % 4 == 0;
    if (throughCipher) bytes = EncryptBytes(bytes);
    for (int m = 1 + static_cast<int>(rng() % 4); m > 0; --m) Mutate(bytes, rng);
    if (throughCipher) bytes = DecryptBytes(bytes);
    try {
      const SaveValue v = DecodeNrbf(bytes);
      ++decoded;
      // One write-read pass normalises the value; a second must change nothing.
      const SaveValue once = DecodeNrbf(EncodeNrbf(v));
      EXPECT_EQ(DecodeNrbf(EncodeNrbf(once)), once) << "input " << n;
    } catch (const NrbfDecodeError&) {
      ++rejected;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "input " << n << ": " << e.what();
    }
  }
  // Both outcomes occur, or the corpus is not exercising the decoder.
  EXPECT_GT(decoded, 0u);
  EXPECT_GT(rejected, 0u);
}
