#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  long frames = -1;  // -1: run until quit (a window) / 600 (headless)
  std::string scene = "MainScreen";
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string contentDir;
  std::string inputFile;
  std::string recordFile;
  bool dumpState = false;
  long dumpEvery = 0;
  std::string screenshot;
  bool touch = false;
  bool debugPhysics = false;
  bool fullscreen = false;
  std::string rankingEndpoint;
  std::string settingsFile;
  std::vector<std::pair<std::string, std::string>> settingOverrides;  // --set key=value
};

// Parses argv; on a bad command line returns false with a one-line message.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
