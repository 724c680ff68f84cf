// The game's command line refuses, in one line and with a failing exit status, the slips that
// would otherwise run quietly and wrongly: an empty folder name, a folder for a replay file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "support/TempFolder.h"

namespace {

struct Outcome {
  int status = -1;
  std::vector<std::string> errorLines;
};

// Runs the game with `args` and collects what it wrote to stderr.
Outcome RunGame(const std::string& args) {
  const std::string cmd = std::string(GAME_BUILD_DIR) + "/game " + args + " 2>&1 >/dev/null";
  Outcome out;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return out;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    out.errorLines.push_back(line);
    line.clear();
  }
  if (!line.empty()) out.errorLines.push_back(line);
  const int raw = ::pclose(pipe);
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

}  // namespace

TEST(CommandLine, SlipsAreRefusedInOneLine) {
  const test_support::TempFolder folder;
  const std::string base = "--headless --frames 2 --scene Sandbox --settings " + folder / "settings.json";
  const struct {
    std::string args;
    std::string error;
  } cases[] = {
      {base + " --data-dir ''", "--data-dir needs a non-empty value"},
      {base + " --data-dir " + folder / "data" + " --input ''", "--input needs a non-empty value"},
      {"--headless --frames 2 --settings ''", "--settings needs a non-empty value"},
      {base + " --data-dir " + folder / "data" + " --input " + folder.path(),
       folder.path() + ": cannot read the replay: is a folder"},
      {base + " --data-dir " + folder / "data" + " --input " + folder / "nokey.input",
       folder / "nokey.input" + ":2: 'key:NoSuchKey': no such key or pad button"},
      {base + " --data-dir " + folder / "data" + " --input " + folder / "halfpad.input",
       folder / "halfpad.input" + ":1: 'pad:a': a key or pad button is pressed (1) or released (0)"},
  };
  std::ofstream(folder / "nokey.input") << "1 key:L 1\n2 key:NoSuchKey 1\n";
  std::ofstream(folder / "halfpad.input") << "1 pad:a 0.5\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome out = RunGame(c.args);
    EXPECT_NE(out.status, 0);
    ASSERT_EQ(out.errorLines.size(), 1u) << (out.errorLines.empty() ? "" : out.errorLines[0]);
    EXPECT_NE(out.errorLines[0].find(c.error), std::string::npos) << out.errorLines[0];
  }
}
