// Runs the game executable headless and collects the state dumps it prints, for the tests that
// replay recorded input through the real command line.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test_support {

// `build/game --headless --seed 1 <arguments> --data-dir <dataDir>`, its errors kept in
// <dataDir>/stderr.txt; returns every JSON line it printed and expects it to exit with 0.
std::vector<nlohmann::json> RunGameDumps(const std::string& arguments, const std::string& dataDir);

}  // namespace test_support
