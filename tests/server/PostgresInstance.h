#pragma once
// A throwaway PostgreSQL server for the tests and the load bench: initdb and pg_ctl from the
// system's postgresql package, a cluster in a temporary folder, listening on 127.0.0.1 at a
// free port. PostgreSQL refuses to run as root, so under root the cluster is run as the
// "postgres" account the package creates. Available() is false, with Why() saying what is
// missing, when it cannot be started: callers skip with that message.
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace pgtest {

class PostgresInstance {
 public:
  PostgresInstance() {
    const std::string bin = _BinDir();
    if (bin.empty()) {
      _why = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb; scripts/setup installs it)";
      return;
    }
    std::string prefix;
    if (::geteuid() == 0) {
      const passwd* account = ::getpwnam("postgres");
      if (!account) {
        _why = "running as root, and there is no 'postgres' account to run PostgreSQL as";
        return;
      }
      std::filesystem::path p = _folder.path();
      if (::chown(p.c_str(), account->pw_uid, account->pw_gid) != 0) {
        _why = "cannot hand the temporary folder to the 'postgres' account";
        return;
      }
      prefix = "runuser -u postgres -- ";
    }
    _port = _FreePort();
    const std::string data = _folder / "data", log = _folder / "log.txt";
    _ctl = prefix + bin + "/pg_ctl -D " + data + " -l " + log;
    const std::string init = prefix + bin + "/initdb -D " + data + " -A trust -U scores -E UTF8 --no-sync > " +
                             (_folder / "initdb.txt") + " 2>&1";
    const std::string start = _ctl + " -w -t 60 -o \"-p " + std::to_string(_port) + " -k " + _folder.path() +
                              " -c listen_addresses=127.0.0.1\" start > " + (_folder / "start.txt") + " 2>&1";
    if (std::system(init.c_str()) != 0) {
      _why = "initdb failed: " + _Read(_folder / "initdb.txt");
      return;
    }
    if (std::system(start.c_str()) != 0) {
      _why = "pg_ctl start failed: " + _Read(_folder / "start.txt") + _Read(log);
      return;
    }
    _running = true;
  }
  ~PostgresInstance() {
    if (_running) std::system((_ctl + " -m immediate -w stop > /dev/null 2>&1").c_str());
  }
  PostgresInstance(const PostgresInstance&) = delete;
  PostgresInstance& operator=(const PostgresInstance&) = delete;

  bool Available() const { return _running; }
  const std::string& Why() const { return _why; }
  // postgresql://scores@127.0.0.1:PORT/postgres
  std::string Url() const { return "postgresql://scores@127.0.0.1:" + std::to_string(_port) + "/postgres"; }

 private:
  static std::string _BinDir() {
    std::string best;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(entry.path() / "bin" / "initdb") && entry.path().string() > best)
        best = entry.path().string();
    return best.empty() ? best : best + "/bin";
  }
  static int _FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(s);
    return ntohs(a.sin_port);
  }
  static std::string _Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test_support::TempFolder _folder{"postgres"};
  std::string _ctl, _why;
  int _port = 0;
  bool _running = false;
};

}  // namespace pgtest
