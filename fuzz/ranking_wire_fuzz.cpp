// libFuzzer entry for the score service's answers: any reply either parses or gives an error
// line, and that line is safe to print (escaped, so escaping it again changes nothing).
//   build-fuzz/ranking_wire_fuzz CORPUS_DIR
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/ranking/RankingWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace game::ranking;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (int call = 0; call < 2; ++call) {
    std::string error;
    const bool ok = call == 0 ? ParseTop10(body, &error).has_value() : ParseUserProfile(body, &error).has_value();
    if (ok != error.empty()) std::abort();
    if (EscapeForLog(error) != error) std::abort();
  }
  const std::string escaped = EscapeForLog(body);
  if (EscapeForLog(escaped) != escaped) std::abort();
  return 0;
}
