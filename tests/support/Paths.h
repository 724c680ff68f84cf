// The checkout's content and fixture folders, for headers that many tests include (the paths
// themselves stay in one generated header, so a moved checkout recompiles only Paths.cpp).
#pragma once
#include <string>

namespace test_support {
std::string ContentDir();
std::string FixturesDir();
}  // namespace test_support
