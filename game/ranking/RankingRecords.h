#pragma once
// The score service's records. Their field names are the JSON member names the service uses,
// so the wire code can match members to fields one for one.
#include <string>
#include <vector>

namespace game {

struct UserTop10Data {
  std::string userId;
  std::string userName;
  std::string userScore = "0";  // decimal text; the service may send a number or a string
  std::string userPictureUrl;   // base64 image bytes, not a link
  int userPosition = 12;
};

struct ApiErrorData {
  int errorCode = -1;
  std::string errorDescription = "Ha surgido un error";

  ApiErrorData() = default;
  ApiErrorData(int code, std::string description) : errorCode(code), errorDescription(std::move(description)) {}
};

struct Top10Data {
  ApiErrorData apiErrorData;
  std::vector<UserTop10Data> users;
};

struct ApiResponse {
  int statusCode = 0;
  std::string message;

  ApiResponse() = default;
  ApiResponse(int code, std::string text) : statusCode(code), message(std::move(text)) {}
};

}  // namespace game
