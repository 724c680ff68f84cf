/*
 * Pins down the XOR file cipher at three levels: exact bytes for small inputs, properties over
 * random data, and the streaming wrapper. Encryption XORs each 32-bit word with the plain word
 * before it, the key standing in for the first, and the transform keeps that word as state between
 * calls. Decryption therefore depends on every earlier word, which the damage test uses. The
 * random tests use fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/persistence/CipherStream.h"
#include "game/persistence/XORCryptoTransform.h"

using namespace persistence;

namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

uint32_t Word(const std::vector<uint8_t>& b, size_t i) {
  // Words are little-endian. The top byte is made unsigned before the shift, because a value of
  // 0x80 or more would otherwise run into the sign bit of an int.
  return b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | static_cast<uint32_t>(b[4 * i + 3]) << 24;
}

}  // namespace

// c0 = p0 ^ K, c(i) = p(i) ^ p(i-1), tail byte j ^= byte j of the last plain word.
TEST(XORCryptoTransform, ChainsOnPlainWordsAndXorsTheTailWithTheLowBytes) {
  const std::vector<uint8_t> plain = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40, 0xAA, 0xBB, 0xCC};
  const std::vector<uint8_t> cipher = EncryptBytes(plain, 0x11223344u);
  ASSERT_EQ(cipher.size(), plain.size());
  EXPECT_EQ(Word(cipher, 0), 0x04030201u ^ 0x11223344u);
  EXPECT_EQ(Word(cipher, 1), 0x40302010u ^ 0x04030201u);
  // The last whole plain word is 0x40302010, whose bytes from the lowest up are 0x10, 0x20 and
  // 0x30.
  EXPECT_EQ(cipher[8], 0xAA ^ 0x10);
  EXPECT_EQ(cipher[9], 0xBB ^ 0x20);
  EXPECT_EQ(cipher[10], 0xCC ^ 0x30);
}

TEST(XORCryptoTransform, TailOfAStreamShorterThanOneWordUsesTheKey) {
  const std::vector<uint8_t> plain = {0x00, 0xFF, 0x5A};
  const std::vector<uint8_t> cipher = EncryptBytes(plain, kDefaultFileKey);
  // With no whole word before it, the tail is XORed with the key's low bytes. The first plain byte
  // is 0, so 0x41 is the key's lowest byte itself.
  EXPECT_EQ(cipher, (std::vector<uint8_t>{0x41, 0xFF ^ 0x9C, 0x5A ^ 0x6A}));
  EXPECT_EQ(DecryptBytes(cipher), plain);
}

TEST(XORCryptoTransform, FreshTransformsRoundTripEveryLengthInBothDirections) {
  std::mt19937 rng(7);
  // Lengths 0 to 69 cover empty input and each tail length from 0 to 3 bytes.
  for (size_t n = 0; n < 70; ++n) {
    const std::vector<uint8_t> plain = RandomBytes(rng, n);
    EXPECT_EQ(DecryptBytes(EncryptBytes(plain)), plain) << n;
    EXPECT_EQ(EncryptBytes(DecryptBytes(plain)), plain) << n;
  }
}

TEST(XORCryptoTransform, BothDirectionsEndHoldingTheLastPlainWord) {
  const std::vector<uint8_t> plain = {9, 8, 7, 6, 5, 4, 3, 2};
  XORCryptoTransform enc(true);
  std::vector<uint8_t> cipher(8);
  EXPECT_EQ(enc.TransformBlock(plain, cipher), 8u);
  XORCryptoTransform dec(false);
  std::vector<uint8_t> back(8);
  dec.TransformBlock(cipher, back);
  EXPECT_EQ(back, plain);
  // Both must hold the plain word 0x02030405, not the cipher word, or the next block would be
  // chained differently in each direction.
  EXPECT_EQ(enc.previous, Word(plain, 1));
  EXPECT_EQ(dec.previous, Word(plain, 1));
}

TEST(XORCryptoTransform, FinalBlockOutputHasExactlyTheInputLength) {
  XORCryptoTransform t(true, 0xA1B2C3D4u);
  // An empty final block leaves the state alone: the next call still uses the key, and zero input
  // shows its low bytes 0xD4 and 0xC3.
  EXPECT_TRUE(t.TransformFinalBlock({}).empty());
  const std::vector<uint8_t> two = {0, 0};
  EXPECT_EQ(t.TransformFinalBlock(two), (std::vector<uint8_t>{0xD4, 0xC3}));
}

TEST(XORCryptoTransform, AFlippedCipherBitFlipsThatBitInEveryLaterDecodedWord) {
  std::mt19937 rng(11);
  const std::vector<uint8_t> plain = RandomBytes(rng, 4 * 9 + 3);
  const std::vector<uint8_t> cipher = EncryptBytes(plain);
  for (size_t word = 0; word < 9; ++word) {
    for (int bit : {0, 7, 13, 31}) {
      std::vector<uint8_t> damaged = cipher;
      damaged[4 * word + bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      const std::vector<uint8_t> decoded = DecryptBytes(damaged);
      for (size_t i = 0; i < 9; ++i) {
        // Each decoded word is XORed into the next, so the flipped bit travels on from the damaged
        // word while the words before it stay intact.
        EXPECT_EQ(Word(decoded, i) ^ Word(plain, i), i < word ? 0u : 1u << bit) << word << " " << bit << " " << i;
      }
      // The tail bytes follow the low-order bytes of the last word.
      for (size_t j = 0; j < 3; ++j) {
        // Bit 13 sits in byte 1 and so changes tail byte 1. Bit 31 sits in byte 3, which a
        // three-byte tail never uses, so there the tail stays whole.
        const uint8_t expected = (bit / 8 == static_cast<int>(j)) ? static_cast<uint8_t>(1u << (bit % 8)) : 0;
        EXPECT_EQ(decoded[36 + j] ^ plain[36 + j], expected) << word << " " << bit << " tail " << j;
      }
    }
  }
}

TEST(CipherStream, PiecesOfAnySizeGiveTheSameBytesAsOnePass) {
  std::mt19937 rng(3);
  const std::vector<uint8_t> plain = RandomBytes(rng, 1031);
  const std::vector<uint8_t> whole = EncryptBytes(plain);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> out;
    CipherStream stream(XORCryptoTransform(true),
                        [&](std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); });
    size_t at = 0;
    while (at < plain.size()) {
      // Pieces of 0 to 8 bytes include empty writes and cuts inside a word. 1031 is 257 words and
      // 3 bytes, so a tail is left as well.
      const size_t n = std::min<size_t>(rng() % 9, plain.size() - at);
      stream.Write(std::span(plain).subspan(at, n));
      at += n;
    }
    // The comparison waits for Close, since only then is the last, incomplete word known to be the
    // tail.
    stream.Close();
    EXPECT_EQ(out, whole) << round;
  }
}

TEST(CipherStream, WritingAfterCloseIsAnError) {
  CipherStream stream(XORCryptoTransform(true), [](std::span<const uint8_t>) {});
  stream.Close();
  const uint8_t b = 1;
  EXPECT_THROW(stream.Write(std::span(&b, 1)), std::logic_error);
}
