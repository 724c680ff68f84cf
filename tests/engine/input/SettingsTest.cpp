/*
 * Checks how Settings loads, falls back, takes overrides and saves, using real files in a
 * temporary directory. Tests usually put text at the fixture's path, call Load() and then read
 * values by dotted key; what Load() returns tells whether the file on disk was used, not whether
 * the object is usable, since defaults apply either way. Log lines are caught with LogCapture,
 * which has to exist before the call that logs. The last test needs no file and checks the default
 * path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; the directory is then removed in case an
    // earlier run left one under the same name.
    dir = fs::path(::testing::TempDir()) / ("settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The "game" directory is not created here, so a first Load() or Save() has to make it.
    path = (dir / "game" / "settings.json").string();
  }
  void Write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }
  fs::path dir;
  std::string path;
};

TEST_F(SettingsTest, FirstRunWritesTheDefaultsAndTheyReadBack) {
  Settings s;
  // False because there was no file to read, yet the call must leave one behind for the second
  // object.
  EXPECT_FALSE(s.Load(path));
  ASSERT_TRUE(fs::exists(path));
  Settings again;
  EXPECT_TRUE(again.Load(path));
  EXPECT_EQ(again.GetInt("window.width", 0), 1280);
  EXPECT_FLOAT_EQ(again.GetFloat("audio.music", 0), 1.f);
  EXPECT_EQ(again.GetString("touch.mode", ""), "auto");
  EXPECT_EQ(again.bindings().keys, InputBindings::Defaults().keys);
}

TEST_F(SettingsTest, BrokenFileIsKeptAsBadAndDefaultsApply) {
  // The text stops in the middle of an object, so parsing fails and 800 must not leak into the
  // result.
  Write("{\"window\": {\"width\": 800,");
  LogCapture log;
  Settings s;
  EXPECT_FALSE(s.Load(path));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("settings.json.bad"), std::string::npos);
  EXPECT_TRUE(fs::exists(path + ".bad"));
  EXPECT_EQ(s.GetInt("window.width", 0), 1280);
  Write("[1, 2]");
  EXPECT_FALSE(s.Load(path)) << "valid JSON but not an object";
}

TEST_F(SettingsTest, EachBrokenFileIsKeptUnderItsOwnName) {
  const std::string texts[] = {"{", "[1]", "not json"};
  for (const std::string& text : texts) {
    Write(text);
    Settings s;
    EXPECT_FALSE(s.Load(path));
  }
  // Index i matches texts[i]: the first bad file gets ".bad", later ones a number from 2 up, so no
  // earlier copy is overwritten.
  const std::string kept[] = {path + ".bad", path + ".2.bad", path + ".3.bad"};
  for (size_t i = 0; i < std::size(kept); ++i) {
    std::ifstream in(kept[i]);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, texts[i]) << kept[i];
  }
}

TEST_F(SettingsTest, DeeplyNestedFileFallsBackToTheDefaultsInOneLine) {
  // nested(2) gives {"ranking": [[]], "language": "fr"}; the outer object adds one level, so 30
  // brackets make 31, within the limit of 32.
  const auto nested = [](int depth) {
    return "{\"ranking\": " + std::string(depth, '[') + std::string(depth, ']') + ", \"language\": \"fr\"}";
  };
  Write(nested(30));
  Settings within;
  EXPECT_TRUE(within.Load(path));
  EXPECT_EQ(within.GetString("language", ""), "fr");
  EXPECT_TRUE(within.Save());

  Write(nested(1000000));
  LogCapture log;
  Settings s;
  EXPECT_FALSE(s.Load(path));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("nests deeper than 32"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(s.GetString("language", ""), "en");
  EXPECT_TRUE(s.Save()) << "the defaults replace the file";

  std::string error;
  // An override value is held to the same depth limit, and reports through the error string.
  EXPECT_FALSE(s.ApplyOverride("ranking.x=" + std::string(100000, '[') + std::string(100000, ']'), &error));
  EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
}

TEST_F(SettingsTest, AFifoInPlaceOfTheFileIsNotOpened) {
  fs::create_directories(fs::path(path).parent_path());
  // Opening a FIFO for reading blocks until a writer appears, so a Load() that opened it would
  // hang here.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  LogCapture log;
  Settings s;
  EXPECT_FALSE(s.Load(path));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(s.GetString("language", ""), "en");
}

TEST_F(SettingsTest, MissingKeysTakeDefaultsAndWrongTypesTheFallback) {
  Write(R"({"audio": {"master": 0.3}, "window": {"width": "wide"}, "ranking": {"endpoint": "https://x"}})");
  Settings s;
  EXPECT_TRUE(s.Load(path));
  EXPECT_FLOAT_EQ(s.GetFloat("audio.master", 1), 0.3f);
  EXPECT_FLOAT_EQ(s.GetFloat("audio.effects", 0), 1.f);
  // The key is present with the wrong type, so the caller's 640 wins, not the default 1280; the
  // absent audio.effects above gets its default 1 instead of the caller's 0.
  EXPECT_EQ(s.GetInt("window.width", 640), 640);
  EXPECT_EQ(s.Section("ranking")["endpoint"], "https://x");
  EXPECT_EQ(s.GetBool("no.such.key", true), true);
}

TEST_F(SettingsTest, CommandLineOverridesAndSaveRoundTrip) {
  Settings s;
  s.Load(path);
  struct Case {
    const char* assignment;
    const char* key;
    Settings::Json want;
  };
  const Case cases[] = {{"audio.master=0.5", "audio.master", 0.5},
                        {"window.fullscreen=true", "window.fullscreen", true},
                        {"language=fr", "language", "fr"},
                        {"saveKey.slot=2", "saveKey.slot", 2}};
  for (const Case& c : cases) ASSERT_TRUE(s.ApplyOverride(c.assignment)) << c.assignment;
  std::string err;
  // An assignment needs both an equals sign and a key before it.
  EXPECT_FALSE(s.ApplyOverride("novalue", &err));
  EXPECT_FALSE(s.ApplyOverride("=3", &err));
  ASSERT_TRUE(s.Save(&err)) << err;
  Settings back;
  ASSERT_TRUE(back.Load(path));
  EXPECT_FLOAT_EQ(back.GetFloat("audio.master", 0), 0.5f);
  EXPECT_TRUE(back.GetBool("window.fullscreen", false));
  EXPECT_EQ(back.GetString("language", ""), "fr");
  EXPECT_EQ(back.GetInt("saveKey.slot", 0), 2);
}

TEST_F(SettingsTest, BadBindingsFallBackToTheDefaults) {
  Write(R"({"input": {"keys": {"Fire1": 7}}})");
  Settings s;
  ASSERT_TRUE(s.Load(path));
  // Created after Load(), so the one line counted comes from bindings().
  LogCapture log;
  EXPECT_EQ(s.bindings().keys, InputBindings::Defaults().keys);
  EXPECT_EQ(log.Count("input bindings ignored"), 1);
}

TEST(SettingsPath, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv; old itself then only tells
  // unset from empty.
  std::string keep = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(Settings::DefaultPath("g"), "/tmp/cfg/g/settings.json");
  if (old) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
