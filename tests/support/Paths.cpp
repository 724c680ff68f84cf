/*
 * Turns the build's path macros into functions that headers can call.
 */
#include "support/Paths.h"
#include "BuildPaths.h"

namespace test_support {
std::string ContentDir() { return GAME_CONTENT_DIR; }
std::string FixturesDir() { return GAME_TEST_FIXTURES; }
}  // namespace test_support
