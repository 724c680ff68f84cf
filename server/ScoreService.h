#pragma once
// The score service's one function: a request body in, a status and a JSON body out.
// "getTop10" and "getUserProfile" first keep the sender's score (the best per user and
// schema), then answer with the top 10 (an array of user records) or the sender's own record
// with its position; "ack" answers {"status":"ok"}. A request that does not parse gets 400
// with {"error": ...} and changes nothing. Safe to call from several threads.
#include <string>
#include <string_view>

#include "server/store/ScoreStore.h"

namespace scores {

struct ServiceReply {
  int status = 200;
  std::string body;
};

class ScoreService {
 public:
  static constexpr int kTopCount = 10;

  explicit ScoreService(ScoreStore& store) : _store(store) {}

  ServiceReply Handle(std::string_view body);

  // {"error": message}, for every refusal of the service and of the server around it.
  static std::string ErrorBody(const std::string& message);

 private:
  ScoreStore& _store;
};

}  // namespace scores
