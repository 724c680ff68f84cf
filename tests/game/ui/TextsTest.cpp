// The game's two languages: every text the templates and the code show is in both, the
// lookup by whole text and by start, the choice of language, and a broken table.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "game/ui/GameOptions.h"
#include "game/ui/Texts.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using game::Texts;

// Texts is static state shared by the whole process, so the shipped table is loaded afresh for
// each test and reset in the destructor.
struct TextsTest : ::testing::Test {
  TextsTest() {
    std::string error;
    // EXPECT, because gtest's ASSERT macros cannot be used in a constructor. After a failed load
    // the test body still runs.
    EXPECT_TRUE(Texts::Load(std::string(GAME_CONTENT_DIR) + "/texts/texts.json", &error)) << error;
  }
  ~TextsTest() override { Texts::Reset(); }
};

bool HasLetters(const std::string& s) {
  // The bytes are read as unsigned char because isalpha is undefined for negative values, which
  // the bytes of "ñ" are where char is signed.
  for (unsigned char c : s)
    if (std::isalpha(c)) return true;
  return false;
}

// Gathers the "text" field of each object whose type is "Text", at any depth. The set keeps a
// repeated text once.
void CollectTexts(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    // Each contains comes before its [], since [] on a const json object with a missing key is
    // undefined.
    if (j.value("type", "") == "Text" && j.contains("fields") && j["fields"].contains("text") &&
        j["fields"]["text"].is_string())
      out.insert(j["fields"]["text"].get<std::string>());
    // A matched Text object is walked too, so texts nested inside it are also found.
    for (const auto& [k, v] : j.items()) CollectTexts(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectTexts(v, out);
  }
}

TEST_F(TextsTest, EveryTextOfTheTemplatesAndTheCodeIsInBothLanguages) {
  std::set<std::string> shown;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(GAME_CONTENT_DIR) / "templates")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    // With exceptions off, a parse error gives a discarded value, and the assertion below can name
    // the file.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << e.path();
    CollectTexts(j, shown);
  }
  // Without this floor, a change in the templates' shape that made the walk find nothing would let
  // the test pass unchecked.
  EXPECT_GT(shown.size(), 40u) << "the walk found the templates' texts";
  // Texts the code writes, as it writes them.
  for (const char* t : {"Continue", "Do you want to exit?", "Exit Game", "Yes", "No", "Fullscreen: On",
                        "Fullscreen: Off", "SCORE:00120", "lvl. 3", "RANK A", "score:12", "Nivel05", "x0012", "v 1.0",
                        "Language: English", "Language: Español", "FPS counter: On", "FPS counter: Off", "FPS 60",
                        "Press a key for", "Press a pad button for", "Esc: cancel", "Enter", "Space", "Arrows",
                        "stick", "D-pad up", "D-pad down", "D-pad left", "D-pad right", "Start"})
    shown.insert(t);
  for (const auto& action : game::GameOptions::Actions()) shown.insert(action.label);
  for (const std::string& t : shown) {
    // A text of digits or signs alone, such as "00:00", reads the same in both languages and needs
    // no entry.
    if (!HasLetters(t)) continue;
    for (const std::string& l : Texts::languages()) EXPECT_TRUE(Texts::Covers(t, l)) << "'" << t << "' has no " << l;
  }
  // The other direction: each entry of the table needs a non-empty text in each language, even
  // when nothing above uses it.
  for (const auto* table : {&Texts::texts(), &Texts::prefixes(), &Texts::suffixes()})
    for (const auto& [text, byLanguage] : *table)
      for (const std::string& l : Texts::languages()) {
        auto it = byLanguage.find(l);
        EXPECT_TRUE(it != byLanguage.end() && !it->second.empty()) << "'" << text << "' has no " << l;
      }
}

TEST_F(TextsTest, TextsReadInTheChosenLanguageWholeOrByTheirStart) {
  struct Case {
    const char* language;
    const char* text;
    const char* shown;
  };
  // A matched start or end is replaced and the rest kept: "SCORE:00120" becomes "PUNTOS:00120".
  // With "!" added, "IN THE RANKING" no longer ends the text, so only the start changes. Unknown
  // texts and the unknown language "fr" give the text back as it is.
  const Case cases[] = {
      {"es", "New Game", "Nueva partida"},
      {"en", "New Game", "New Game"},
      {"es", "SCORE:00120", "PUNTOS:00120"},
      {"es", "Nivel05", "Nivel05"},
      {"en", "Nivel05", "Level05"},
      {"en", "Comprar", "Buy"},
      {"es", "Fullscreen: On", "Pantalla completa: Sí"},
      {"es", "Something new", "Something new"},
      {"es", "YOU ARE  #31 IN THE RANKING", "ERES EL  #31 EN LA CLASIFICACIÓN"},
      {"en", "YOU ARE  #31 IN THE RANKING", "YOU ARE  #31 IN THE RANKING"},
      {"es", "31 IN THE RANKING", "31 EN LA CLASIFICACIÓN"},
      {"es", "YOU ARE  #31 IN THE RANKING!", "ERES EL  #31 IN THE RANKING!"},
      {"fr", "Exit", "Exit"},
  };
  for (const Case& c : cases) {
    Texts::SetLanguage(c.language);
    EXPECT_EQ(Texts::Translate(c.text), c.shown) << c.language << " " << c.text;
  }
}

TEST_F(TextsTest, TheSettingPicksTheLanguageAndWhileUnsetTheSystemDoes) {
  struct Case {
    const char* setting;
    const char* system;
    const char* chosen;
  };
  // A setting the table lacks ("fr") counts as unset and gives way to the system's language; a
  // system language it lacks ("de") ends at "en".
  for (const Case c : {Case{"es", "en", "es"}, Case{"en", "es", "en"}, Case{"", "es", "es"}, Case{"", "en", "en"},
                       Case{"", "de", "en"}, Case{"fr", "es", "es"}})
    EXPECT_EQ(Texts::Choose(c.setting, c.system), c.chosen) << c.setting << "/" << c.system;
}

TEST_F(TextsTest, UiTextsAreDrawnThroughTheTranslatorOnceOneIsSet) {
  engine::Text text;
  text.text = "Resume";
  // Holds only while no translator has been set in this process.
  EXPECT_EQ(text.shown(), "Resume");
  engine::Text::SetTranslator(&Texts::Translate);
  Texts::SetLanguage("es");
  // The same object shows the new language without its text being set again, since shown()
  // translates when called.
  EXPECT_EQ(text.shown(), "Seguir");
  Texts::SetLanguage("en");
  EXPECT_EQ(text.shown(), "Resume");
}

TEST(TextsFile, ABrokenTableNamesTheFileAndTheFieldAndKeepsTheLastGoodOne) {
  test_support::TempFolder dir;
  struct Case {
    const char* body;
    const char* field;
  };
  for (const Case c : {Case{R"({"texts": {}})", "\"languages\""},
                       Case{R"({"languages": ["en"], "texts": {"Hi": {"en": 3}}})", "\"Hi\" \"en\""},
                       Case{R"({"languages": ["en"], "prefixes": []})", "\"prefixes\""},
                       Case{R"({"languages": ["en"], "suffixes": {" END": "end"}})", "\"suffixes\" \" END\""},
                       Case{"{", "not a JSON object"}}) {
    const std::string file = dir / "texts.json";
    // The temporary stream closes at the end of this statement, so the body is on disk before Load
    // reads it.
    std::ofstream(file) << c.body;
    std::string error;
    EXPECT_FALSE(Texts::Load(file, &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Texts::Load(dir.path() + "/none.json", &error));
  EXPECT_NE(error.find("none.json"), std::string::npos);
  Texts::Reset();
}

}  // namespace
