// What HttpClient puts on the wire, byte for byte, read by a bare socket server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HttpTestSupport.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// Splits at line breaks without keeping them: "a\r\nb" gives "a" and "b". In the last line end is
// npos, and substr cuts the oversized count down to what is left.
std::vector<std::string> _Lines(const std::string& block) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < block.size()) {
    const std::size_t end = block.find("\r\n", start);
    lines.push_back(block.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

TEST(HttpWire, APostCarriesExactlyItsLineHeadersAndBody) {
  const std::string answer = "[{\"userName\":\"Ana\",\"userPosition\":3}]";
  platformtest::RawCapture server(answer);
  HttpClient client;

  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/games_score_api/";
  // The empty value is deliberate: libcurl drops a header given as a name and colon alone, so an
  // empty one needs separate handling to reach the wire.
  request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"X-Empty", ""}};
  // Quotes, UTF-8 and a NUL byte: the body goes out by length, untouched.
  static constexpr char kBody[] = "{\"userName\":\"a \\\"b\\\" \xC3\xA9\"}\0end";
  // Built from the array size because a plain C string would stop at the embedded NUL; the 1 taken
  // off is the literal's own terminator.
  request.body = std::string(kBody, sizeof kBody - 1);

  int calls = 0;
  HttpResponse response;
  client.Post(request, [&](const HttpResponse& r) {
    ++calls;
    response = r;
  });
  ASSERT_TRUE(platformtest::PollUntil(client, [&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, answer);
  EXPECT_EQ(response.error, "");
  EXPECT_EQ(response.failure, engine::HttpFailure::None);

  const std::string raw = server.Request();
  const std::size_t headerEnd = raw.find("\r\n\r\n");
  ASSERT_NE(headerEnd, std::string::npos) << raw;
  // Everything after the four-byte separator has to match, so bytes missing from the body or added
  // to it fail here.
  EXPECT_EQ(raw.substr(headerEnd + 4), request.body);
  std::vector<std::string> lines = _Lines(raw.substr(0, headerEnd));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "POST /games_score_api/ HTTP/1.1");
  lines.erase(lines.begin());
  // Both lists are sorted because header order is not part of the check; an extra, missing or
  // repeated header still makes them differ.
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected = {
      "Host: 127.0.0.1:" + std::to_string(server.Port()),
      "Content-Type: application/json",
      "Accept: application/json",
      "X-Empty:",
      "Content-Length: " + std::to_string(request.body.size()),
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected) << "no header of curl's own besides Host and Content-Length";
}

}  // namespace
