#pragma once
// The game's texts in each of its languages (English and Spanish), from "texts/texts.json":
// every on-screen text is drawn through Translate, so templates and code keep writing one
// text and the player reads it in the chosen language. The language comes from the settings'
// "language"; on the first start the system's language picks it.
#include <map>
#include <string>
#include <vector>

namespace engine {
class Settings;
}

namespace game {

class Texts {
 public:
  using Table = std::map<std::string, std::map<std::string, std::string>>;  // text -> language -> text

  // False with *error naming the file and the field when the table is unreadable.
  static bool Load(const std::string& file, std::string* error);
  static const std::vector<std::string>& languages();
  static const Table& texts();
  static const Table& prefixes();
  static const Table& suffixes();

  // "en" or "es"; anything else falls back to English.
  static void SetLanguage(const std::string& code);
  static const std::string& language();
  // `setting` when it is a language of the game, else the system's when it is, else English.
  static std::string Choose(const std::string& setting, const std::string& system);

  // The text in the current language: a whole-text entry, else the longest prefix entry the
  // text starts with and the longest suffix entry the rest ends with, what lies between kept
  // ("YOU ARE  #" 3 " IN THE RANKING"); else the text itself.
  static std::string Translate(const std::string& text);
  // True when Translate knows this text in `language`.
  static bool Covers(const std::string& text, const std::string& language);

  // Loads the content's table, picks the language (the system's on the first start, when the
  // settings file is new, else the settings' "language") and draws every UI text through
  // Translate. A table that cannot be read is reported and texts stay as written.
  static void Configure(engine::Settings& settings, bool firstStart);
  static void Reset();
};

}  // namespace game
