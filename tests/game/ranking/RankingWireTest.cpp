// The score service's wire format, without a network: request bodies, the reading of
// answers that come from other people's machines, and the players' pictures.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ScoreServer.h"
#include "engine/platform/Base64.h"
#include "game/ranking/RankingPicture.h"
#include "game/ranking/RankingWire.h"

namespace {

using namespace game;
using namespace game::ranking;

// Checks the turning of ranking records into request JSON, the reading of the service's answers,
// and the decoding of players' pictures, by calling the functions directly on fixed inputs. A
// request passes through UserRequestData, which checks the score, and then RequestBody, which
// wraps the data with the function name; answers go through ParseTop10 or ParseUserProfile. Bad
// input gives an empty result and a reason in the error argument, so the tables pair an input with
// a piece of that reason.
UserTop10Data _User(std::string name, std::string score) {
  UserTop10Data u;
  u.userId = "id-7";
  u.userName = std::move(name);
  u.userScore = std::move(score);
  return u;
}

TEST(RankingWire, RequestBodiesHaveTheirMembersInWireOrder) {
  std::string error;
  // The quotes, backslash and newline must be escaped on the way out and come back unchanged when
  // the body is parsed.
  auto data = UserRequestData(_User("Ann \"The Blade\" \\ O'Neil\n", "1200"), &error);
  ASSERT_TRUE(data) << error;
  // The data member is named after the function, getTop10 giving getTop10Data. The score is text
  // in the record but a number on the wire, and the position is not sent.
  EXPECT_EQ(RequestBody("getTop10", *data),
            R"({"function":"getTop10","schema":"BladeOfEmbers","getTop10Data":{"userId":"id-7",)"
            R"("userName":"Ann \"The Blade\" \\ O'Neil\n","userPictureUrl":"","userScore":1200}})");
  // The text is compared whole, so member order counts. ordered_json keeps the order of insertion,
  // where a plain nlohmann::json would sort by name and put ackData first.
  EXPECT_EQ(RequestBody("ack", nlohmann::ordered_json::object()),
            R"({"function":"ack","schema":"BladeOfEmbers","ackData":{}})");
  EXPECT_EQ(nlohmann::json::parse(RequestBody("getUserProfile", *data))["getUserProfileData"]["userName"],
            "Ann \"The Blade\" \\ O'Neil\n");
}

TEST(RankingWire, OnlyIntegerScoresGoIntoTheBody) {
  struct Case {
    std::string score;
    const char* written;  // null: refused
  };
  // "007" becomes 7 because JSON numbers have no leading zeros. 9007199254740993 is 2^53 + 1,
  // which a double would round to ...992, so the value has to stay an integer. The twenty nines do
  // not fit in 64 bits, and the text with the brace would add a member of its own if it were
  // pasted into the body.
  const Case cases[] = {{"0", "0"},       {"42", "42"},   {"-5", "-5"},     {"007", "7"},
                        {"9007199254740993", "9007199254740993"},
                        {"", nullptr},    {"12a", nullptr}, {"1.5", nullptr}, {" 3", nullptr},
                        {"+3", nullptr},  {"1e3", nullptr}, {"3}, \"x\": {", nullptr},
                        {"99999999999999999999", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    std::string error;
    auto data = UserRequestData(_User("a", c.score), &error);
    if (!c.written) {
      EXPECT_FALSE(data);
      EXPECT_NE(error.find("userScore is not an integer"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(data) << error;
    EXPECT_EQ((*data)["userScore"].dump(), c.written);
  }
}

TEST(RankingWire, TopListMembersMatchFieldsByNameAndAbsentOnesKeepDefaults) {
  std::string error;
  // The unknown member "extra" is ignored. A null member and a missing one end alike, with the
  // defaults: score "0", empty name, position 12.
  auto top = ParseTop10(R"([
      {"userId": "a", "userName": "Ann", "userScore": "1200", "userPictureUrl": "", "userPosition": 1},
      {"userName": "Bo", "userScore": 900, "extra": [1, 2]},
      {"userScore": null, "userName": null},
      {}])",
                        &error);
  ASSERT_TRUE(top) << error;
  EXPECT_EQ(top->apiErrorData.errorCode, 0);
  EXPECT_EQ(top->apiErrorData.errorDescription, "");
  ASSERT_EQ(top->users.size(), 4u);
  EXPECT_EQ(top->users[0].userId, "a");
  EXPECT_EQ(top->users[0].userScore, "1200");
  EXPECT_EQ(top->users[0].userPosition, 1);
  EXPECT_EQ(top->users[1].userName, "Bo");
  EXPECT_EQ(top->users[1].userScore, "900") << "a number is read as its decimal text";
  EXPECT_EQ(top->users[1].userId, "");
  EXPECT_EQ(top->users[1].userPosition, 12);
  for (const auto& u : {top->users[2], top->users[3]}) {
    EXPECT_EQ(u.userScore, "0");
    EXPECT_EQ(u.userName, "");
    EXPECT_EQ(u.userPosition, 12);
  }
  // An empty list is a valid answer, not an error, and blanks around or inside it do not matter.
  auto empty = ParseTop10(" [ ] ", &error);
  ASSERT_TRUE(empty) << error;
  EXPECT_TRUE(empty->users.empty());

  auto profile = ParseUserProfile(R"({"userId": "me", "userScore": 77, "userPosition": 31})", &error);
  ASSERT_TRUE(profile) << error;
  EXPECT_EQ(profile->userId, "me");
  EXPECT_EQ(profile->userScore, "77");
  EXPECT_EQ(profile->userPosition, 31);
  EXPECT_EQ(profile->userName, "");
}

TEST(RankingWire, MalformedAnswersAreErrorsNotExceptions) {
  // The brackets balance, so the JSON is well formed and it is the depth limit that must turn it
  // down.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string many = [] {
    std::string s = "[";
    // The loop runs to kMaxUsers inclusive, which gives kMaxUsers + 1 records, one over the limit.
    for (std::size_t i = 0; i <= kMaxUsers; ++i) s += i ? ",{}" : "{}";
    return s + "]";
  }();
  struct Case {
    std::string body;
    const char* error;
  };
  // The bodies with text after a complete value, such as [], "users": 5, would pass if the answer
  // were pasted into a wrapping object, so they must be refused as they stand. 3000000000 is above
  // 2147483647, the largest 32-bit int. The errors for records give the index from 0: in [{},
  // {"userName": 5}] the bad one is user 1.
  const Case top10[] = {
      {"", "not valid JSON"},
      {"<html>502 Bad Gateway</html>", "not valid JSON"},
      {"[{\"userName\": \"Ann\"}", "not valid JSON"},
      {"[], \"users\": 5", "not valid JSON"},
      {"1, \"users\": [{\"userName\": \"Mallory\", \"userScore\": 999999}]", "not valid JSON"},
      {"[]]", "not valid JSON"},
      {"{\"userName\": \"Ann\"}", "expected an array"},
      {"null", "expected an array"},
      {"[1]", "user 0: expected a user record"},
      {"[{}, {\"userName\": 5}]", "user 1: member 'userName': expected a string"},
      {"[{\"userScore\": 1.5}]", "member 'userScore': expected a string or an integer"},
      {"[{\"userScore\": true}]", "member 'userScore'"},
      {"[{\"userPosition\": \"3\"}]", "member 'userPosition': expected an integer"},
      {"[{\"userPosition\": 3000000000}]", "out of range"},
      {"[{\"userPosition\": -3000000000}]", "out of range"},
      {"[\"\xff\xfe\"]", "not valid JSON"},
      {deep, "nests deeper"},
      {many, "more than"},
  };
  for (const Case& c : top10) {
    // The deep body is 200000 characters long, so the trace shows just its start.
    SCOPED_TRACE(c.body.substr(0, 60));
    std::string error;
    EXPECT_FALSE(ParseTop10(c.body, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  const Case profiles[] = {{"[]", "expected a user record"}, {"", "not valid JSON"}, {"{\"userId\": {}}", "userId"}};
  for (const Case& c : profiles) {
    SCOPED_TRACE(c.body);
    std::string error;
    EXPECT_FALSE(ParseUserProfile(c.body, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(RankingWire, ErrorsCountFromTheReplyAndEscapeItsBytes) {
  std::string error;
  EXPECT_FALSE(ParseTop10("[1,,2]", &error));
  // Columns count from 1 in the reply itself: in [1,,2] the second comma, where a value should be,
  // is the fourth character.
  EXPECT_NE(error.find("column 4"), std::string::npos) << error;

  // The message quotes the offending bytes, so they must appear as the four characters \xff and
  // not as themselves, or a reply could put control bytes into the log.
  EXPECT_FALSE(ParseTop10("[\"\xff\x01\"]", &error));
  EXPECT_NE(error.find("\\xff"), std::string::npos) << error;
  EXPECT_EQ(error.find('\xff'), std::string::npos) << "raw byte echoed";
  EXPECT_EQ(error.find('\x01'), std::string::npos) << "raw control byte echoed";
}

TEST(RankingWire, EscapeForLogKeepsTextAndUtf8AndIsIdempotent) {
  // Valid UTF-8 passes through whole; control bytes and bytes that are not valid UTF-8 each become
  // \x and two hex digits, so a newline turns into \x0a. The last case gives its length because
  // the literal would otherwise end at the zero byte.
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"a\nb\x1b[31m", "a\\x0ab\\x1b[31m"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc3", "\\xc3"},                  // a sequence cut short
      {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(EscapeForLog(c.in), c.out);
    // A backslash is left as it is, so text that was escaped once does not change when a caller
    // further up escapes it again.
    EXPECT_EQ(EscapeForLog(EscapeForLog(c.in)), c.out);
  }
}

class RankingPictureTest : public ::testing::Test {
 protected:
  // Draws a plain picture of the given size, saves it as PNG or JPEG in the temporary folder and
  // returns the file's bytes as base64. The size is what the tests vary or check.
  std::string Encoded(int width, int height, bool jpeg = false) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 60, 20, 255));
    const auto path = folder / (jpeg ? "p.jpg" : "p.png");
    EXPECT_EQ(jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    return engine::Base64Encode(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  rankingtest::TempFolder folder;
};

TEST_F(RankingPictureTest, PngAndJpegPicturesBecomeTextures) {
  for (bool jpeg : {false, true}) {
    std::string error;
    auto texture = DecodePicture(Encoded(24, 16, jpeg), &error);
    ASSERT_TRUE(texture) << error;
    // Only the size is compared: JPEG is lossy, so its pixels need not come back as exactly 200,
    // 60, 20.
    EXPECT_EQ(texture->width(), 24);
    EXPECT_EQ(texture->height(), 16);
  }
}

TEST_F(RankingPictureTest, BadPicturesGiveNoTextureAndAReason) {
  const std::string png = Encoded(8, 8);
  const std::vector<std::uint8_t> bytes = *engine::Base64Decode(png, 1 << 20);
  // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all. Forty bytes
  // therefore keep a good header with the right size but no complete pixel data, so looking at the
  // header alone would not catch it.
  const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 40);
  struct Case {
    std::string text;
    const char* error;
  };
  // Dropping one character leaves a length that is not a multiple of 4. The run of 'A' is
  // well-formed base64 that decodes to more than kMaxPictureBytes: a limit of 9 would give (12 / 3
  // + 1) * 4 = 20 characters, or 15 bytes. It is reported with the same words as bad base64. The
  // last picture is a sound PNG, one pixel too wide.
  const Case cases[] = {
      {"", "no picture"},
      {"not base64!", "not valid base64"},
      {png.substr(0, png.size() - 1), "not valid base64"},
      {"http://example.invalid/me.png", "not valid base64"},
      {engine::Base64Encode(std::string_view("GIF89a this is not a png")), "not a readable"},
      {engine::Base64Encode(truncated), "not a readable"},
      {std::string(((kMaxPictureBytes + 3) / 3 + 1) * 4, 'A'), "not valid base64"},
      {Encoded(kMaxPictureSide + 1, 4), "not a readable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // Made anew for each case, so a reason left from the case before cannot satisfy the check.
    std::string error;
    EXPECT_EQ(DecodePicture(c.text, &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
