/*
 * Runs the game through a shell pipe, rebuilds its output line by line and keeps the lines that
 * parse as JSON, then checks the exit status once the output ends.
 */
#include "support/GameRun.h"
#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace test_support {

std::vector<nlohmann::json> RunGameDumps(const std::string& arguments, const std::string& dataDir) {
  const std::string cmd = std::string(GAME_BUILD_DIR) + "/game --headless --seed 1 " + arguments + " --data-dir " +
                          dataDir + " 2>" + dataDir + "/stderr.txt";
  std::vector<nlohmann::json> dumps;
  FILE* out = ::popen(cmd.c_str(), "r");
  if (!out) return dumps;
  std::string line;
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, out)) {
    // A line longer than the 65535 characters one fgets can hold arrives in pieces, joined here
    // until its newline comes.
    line += buffer;
    if (line.empty() || line.back() != '\n') continue;
    // With exceptions off, a line that is not JSON comes back discarded and is skipped.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) dumps.push_back(std::move(j));
    line.clear();
  }
  EXPECT_EQ(::pclose(out), 0) << cmd;
  return dumps;
}

}  // namespace test_support
