/*
 * Accepts one connection on a loopback port from a background thread and keeps the request bytes
 * as they came. The constructor lets the system choose the port and listens before the thread
 * starts, so a client may connect at once. The thread stores the request under the mutex before it
 * answers, so a client holding its response can read the copy.
 */
#include "HttpTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace platformtest {

RawCapture::RawCapture(std::string responseBody) : _responseBody(std::move(responseBody)) {
  _listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left at zero, so getsockname is needed to learn which one was assigned.
  if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(_listener, 1) != 0 || getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("raw capture server could not listen");
  }
  _port = ntohs(address.sin_port);
  _thread = std::thread([this] { _Serve(); });
}

RawCapture::~RawCapture() {
  shutdown(_listener, SHUT_RDWR);  // wakes accept() if no client ever came
  _thread.join();
  close(_listener);
}

std::string RawCapture::Request() {
  std::lock_guard lock(_mutex);
  return _request;
}

void RawCapture::_Serve() {
  const int connection = accept(_listener, nullptr, nullptr);
  if (connection < 0) return;
  timeval limit{10, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string received;
  std::size_t expected = std::string::npos;
  char buffer[4096];
  while (expected == std::string::npos || received.size() < expected) {
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    // A closed connection, an error or ten silent seconds ends the reading, and what has arrived
    // so far is kept.
    if (n <= 0) break;
    received.append(buffer, std::size_t(n));
    const std::size_t headerEnd = received.find("\r\n\r\n");
    if (expected == std::string::npos && headerEnd != std::string::npos) {
      const std::size_t field = received.find("\r\nContent-Length: ");
      // 18 is the length of the searched text including its leading line break. A missing field
      // gives npos, which is not below headerEnd, so the body length becomes 0.
      const std::size_t bodyLength = field < headerEnd ? std::strtoul(received.c_str() + field + 18, nullptr, 10) : 0;
      expected = headerEnd + 4 + bodyLength;
    }
  }
  {
    std::lock_guard lock(_mutex);
    _request = received;
  }
  const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(_responseBody.size()) + "\r\nConnection: close\r\n\r\n" + _responseBody;
  send(connection, response.data(), response.size(), MSG_NOSIGNAL);
  close(connection);
}

}  // namespace platformtest
