// score-server: the score service the game's ranking client speaks to.
//   score-server [--listen ADDR:PORT] [--db PATH|postgresql://...] [--cert PEM --key PEM]
//                [--max-body BYTES] [--rate PER_SECOND]
// Serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/ScoreServer.h"
#include "server/store/ScoreStore.h"

namespace {

void _Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: score-server [--listen ADDR:PORT] [--db PATH|postgresql://...] [--cert PEM --key PEM]\n"
               "                    [--max-body BYTES] [--rate PER_SECOND]\n"
               "  --listen    address and port (default 127.0.0.1:8080; plain HTTP only on loopback)\n"
               "  --db        a SQLite file (default scores.sqlite) or a PostgreSQL URL\n"
               "  --cert/--key  certificate chain and private key (PEM) for HTTPS\n"
               "  --max-body  largest request body in bytes (default 262144)\n"
               "  --rate      requests per second per client address (default 20; 0 for no limit)\n");
}

// Accepts text only when strtod consumed the whole of it: "20" and "1e3" pass, while "20x" stops
// at the x and fails. Empty text needs its own test, because there the end pointer equals the
// start and the size is 0. NaN fails too, since NaN >= 0 is false.
bool _Number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && out >= 0;
}

}  // namespace

// Exit status is 2 for a bad command line, 1 when the store or the server does not start, and 0
// after --help or an orderly stop.
int main(int argc, char** argv) {
  scores::ServerOptions options;
  std::string database = "scores.sqlite";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return _Usage(stdout), 0;
    // Options other than --help take a value, so one standing last is refused before its name is
    // even looked up.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "score-server: %s needs a value\n", a.c_str());
      return 2;
    }
    const std::string v = argv[++i];
    double number = 0;
    // _Number runs inside a condition of this chain: when it succeeds that condition is false, and
    // control goes on to the --max-body and --rate branches with number already filled in.
    if (a == "--listen") options.listen = v;
    else if (a == "--db") database = v;
    else if (a == "--cert") options.certFile = v;
    else if (a == "--key") options.keyFile = v;
    else if ((a == "--max-body" || a == "--rate") && !_Number(v, number)) {
      std::fprintf(stderr, "score-server: %s: '%s' is not a number from 0 up\n", a.c_str(), v.c_str());
      return 2;
    } else if (a == "--max-body") options.maxBody = static_cast<std::size_t>(number);
    else if (a == "--rate") options.rate = number;
    else {
      std::fprintf(stderr, "score-server: unknown option '%s'\n", a.c_str());
      _Usage(stderr);
      return 2;
    }
  }

  std::string error;
  auto store = scores::OpenScoreStore(database, &error);
  if (!store) {
    std::fprintf(stderr, "score-server: %s\n", error.c_str());
    return 1;
  }
  // The signals are taken by sigwait below, not by a handler racing the server's threads.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before Start: a new thread inherits the signal mask of its creator, so the server's
  // threads also leave both signals pending for sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed raises SIGPIPE, which by default ends the
  // process; ignored, the write just fails.
  std::signal(SIGPIPE, SIG_IGN);

  // The server keeps a reference to the store; store is declared first, so it is destroyed after
  // the server.
  scores::ScoreServer server(*store, options);
  if (!server.Start(&error)) {
    std::fprintf(stderr, "score-server: %s\n", error.c_str());
    return 1;
  }
  std::printf("score-server: serving %s from %s\n", server.Url().c_str(),
              database.rfind("postgres", 0) == 0 ? "PostgreSQL" : database.c_str());
  // Output to a pipe or file is buffered, and without the flush the line could stay unseen while
  // sigwait blocks.
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  std::printf("score-server: stopped\n");
  return 0;
}
