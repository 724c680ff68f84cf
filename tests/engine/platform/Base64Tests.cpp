/*
 * Checks encoding and strict decoding of Base64 in both directions. Decoding takes a limit on the
 * decoded size and optionally a string for the reason of a refusal, and its result is empty when
 * the text is refused. Refusals are matched by a fragment of the message, so each case has to fail
 * for the expected reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Base64.h"

namespace {

std::vector<std::uint8_t> _Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  // The lengths run through no, two and one padding characters. The last case splits into the
  // six-bit values 62, 63, 62, 63, which reaches the two characters that are neither letters nor
  // digits.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(engine::Base64Encode(plain), encoded);
    std::string error;
    const auto decoded = engine::Base64Decode(encoded, 100, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, _Bytes(plain));
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(i));
  // Divided by 3 these lengths leave 2, 0 and 1, so each kind of ending occurs. The limit passed
  // below equals the input size, which must still be accepted.
  for (std::size_t length : {std::size_t(254), std::size_t(255), std::size_t(256)}) {
    const std::vector<std::uint8_t> input(all.begin(), all.begin() + std::ptrdiff_t(length));
    const auto decoded = engine::Base64Decode(engine::Base64Encode(input), input.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, input);
  }
}

TEST(Base64, RefusesAnythingButCanonicalText) {
  // Unused bits must be zero, so that each byte string has one encoding. "Zg==" and "Zh==" would
  // both give "f", but h is 33, binary 100001, and its last four bits are not used. The text with
  // a NUL is given its length, otherwise it would end there.
  const std::pair<std::string, const char*> cases[] = {
      {"Zg=", "multiple of 4"},
      {"Zm9vY", "multiple of 4"},
      {"Zg", "multiple of 4"},
      {"Z===", "padding"},
      {"====", "padding"},
      {"Zm=v", "padding"},
      {"=Zm9", "padding"},
      {"Zm9v=Zg=", "padding"},
      {"Zh==", "non-zero bits"},
      {"Zm9=", "non-zero bits"},
      {"Zm-_", "invalid character"},
      {"Zm\n9", "invalid character"},
      {"Zm 9", "invalid character"},
      {std::string("Zm\0v", 4), "invalid character"},
      {"\xC3\xA9Zg", "invalid character"},
  };
  for (const auto& [text, fragment] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(engine::Base64Decode(text, 100, &error));
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

TEST(Base64, TheSizeCapIsCheckedBeforeDecoding) {
  std::string error;
  EXPECT_FALSE(engine::Base64Decode("Zm9vYmFy", 5, &error));
  EXPECT_NE(error.find("limit"), std::string::npos) << error;
  EXPECT_TRUE(engine::Base64Decode("Zm9vYmFy", 6));
  // Padding is taken off before the comparison: 8 characters give 6 bytes, less 2 for the padding,
  // so a limit of 4 fits and 3 does not.
  EXPECT_TRUE(engine::Base64Decode("Zm9vYg==", 4));
  EXPECT_FALSE(engine::Base64Decode("Zm9vYg==", 3));
  EXPECT_TRUE(engine::Base64Decode("", 0));
}

}  // namespace
