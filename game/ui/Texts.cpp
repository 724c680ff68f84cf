/*
 * Loads translation tables from a JSON file into one process-wide State and answers lookups from
 * it in the current language. Configure needs its order: Load first, then the language choice,
 * which is checked against the loaded list, and only then Translate is installed as the UI's
 * translator. Changing the language later affects the next Translate call, since nothing
 * translated is stored here.
 */
#include "game/ui/Texts.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// With these defaults the tables are empty, so Translate returns its input unchanged until a Load
// succeeds.
struct State {
  std::vector<std::string> languages{"en", "es"};
  Texts::Table texts, prefixes, suffixes;
  std::string language = "en";
};

State& S() {
  static State s;
  return s;
}

// A missing section is valid and leaves `out` empty. After a failure `out` may hold the entries
// read so far, which is why Load passes in local tables.
bool ReadSection(const nlohmann::json& j, const char* name, const std::string& file, Texts::Table& out,
                 std::string* error) {
  out.clear();
  if (!j.contains(name)) return true;
  const nlohmann::json& section = j[name];
  if (!section.is_object()) return *error = file + ": \"" + name + "\": expected an object", false;
  for (auto it = section.begin(); it != section.end(); ++it) {
    if (!it.value().is_object())
      return *error = file + ": \"" + name + "\" \"" + it.key() + "\": expected an object of languages", false;
    for (auto l = it.value().begin(); l != it.value().end(); ++l) {
      if (!l.value().is_string())
        return *error = file + ": \"" + name + "\" \"" + it.key() + "\" \"" + l.key() + "\": expected a string", false;
      out[it.key()][l.key()] = l.value().get<std::string>();
    }
  }
  return true;
}

// The result points into the table itself, so it must not be kept across a Load or Reset.
const std::string* Lookup(const Texts::Table& table, const std::string& key, const std::string& language) {
  auto it = table.find(key);
  if (it == table.end()) return nullptr;
  auto l = it->second.find(language);
  return l == it->second.end() ? nullptr : &l->second;
}

// The longest prefix entry `text` starts with, or the end of the table.
Texts::Table::const_iterator LongestPrefix(const std::string& text) {
  auto best = S().prefixes.end();
  // The map is ordered alphabetically, not by length, so every entry is compared. An empty key
  // would match any text but loses to any longer match.
  for (auto it = S().prefixes.begin(); it != S().prefixes.end(); ++it)
    if (text.compare(0, it->first.size(), it->first) == 0 &&
        (best == S().prefixes.end() || it->first.size() > best->first.size()))
      best = it;
  return best;
}

// The longest suffix entry `text` ends with, or the end of the table.
Texts::Table::const_iterator LongestSuffix(const std::string& text) {
  auto best = S().suffixes.end();
  for (auto it = S().suffixes.begin(); it != S().suffixes.end(); ++it)
    if (text.size() >= it->first.size() && text.compare(text.size() - it->first.size(), it->first.size(), it->first) == 0 &&
        (best == S().suffixes.end() || it->first.size() > best->first.size()))
      best = it;
  return best;
}

}  // namespace

bool Texts::Load(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return *error = file + ": cannot be read", false;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // line turns into an error.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return *error = file + ": not a JSON object", false;
  std::vector<std::string> languages;
  if (!j.contains("languages") || !j["languages"].is_array())
    return *error = file + ": \"languages\": expected an array of language codes", false;
  for (const auto& l : j["languages"]) {
    if (!l.is_string()) return *error = file + ": \"languages\": expected strings", false;
    languages.push_back(l.get<std::string>());
  }
  // Read into locals so that the state changes only after all three sections pass; a failed Load
  // leaves the previous languages and texts in place.
  Table texts, prefixes, suffixes;
  if (!ReadSection(j, "texts", file, texts, error) || !ReadSection(j, "prefixes", file, prefixes, error) ||
      !ReadSection(j, "suffixes", file, suffixes, error))
    return false;
  S().languages = std::move(languages);
  S().texts = std::move(texts);
  S().prefixes = std::move(prefixes);
  S().suffixes = std::move(suffixes);
  return true;
}

const std::vector<std::string>& Texts::languages() { return S().languages; }
const Texts::Table& Texts::texts() { return S().texts; }
const Texts::Table& Texts::prefixes() { return S().prefixes; }
const Texts::Table& Texts::suffixes() { return S().suffixes; }

void Texts::SetLanguage(const std::string& code) { S().language = Choose(code, "en"); }
const std::string& Texts::language() { return S().language; }

// The outer loop gives `setting` precedence over `system`, and codes must match exactly. With
// languages "en" and "es", Choose("fr", "es") skips "fr" and returns "es". The final "en" is
// returned even if the loaded list lacks it.
std::string Texts::Choose(const std::string& setting, const std::string& system) {
  for (const std::string& code : {setting, system})
    for (const std::string& l : S().languages)
      if (!code.empty() && code == l) return l;
  return "en";
}

// Only the longest matching prefix and suffix are considered: if that entry lacks the current
// language, no shorter one is tried and that part stays as written.
std::string Texts::Translate(const std::string& text) {
  if (const std::string* whole = Lookup(S().texts, text, S().language)) return *whole;
  std::string start, rest = text;
  auto p = LongestPrefix(text);
  if (p != S().prefixes.end())
    if (const std::string* translated = Lookup(S().prefixes, p->first, S().language)) {
      start = *translated;
      rest = text.substr(p->first.size());
    }
  // Searched in what the prefix left over, so the two can't claim the same characters: "YOU ARE
  // #3 IN THE RANKING" becomes "3 IN THE RANKING" here, and "3" is kept.
  auto e = LongestSuffix(rest);
  if (e != S().suffixes.end())
    if (const std::string* end = Lookup(S().suffixes, e->first, S().language))
      rest = rest.substr(0, rest.size() - e->first.size()) + *end;
  return start + rest;
}

bool Texts::Covers(const std::string& text, const std::string& language) {
  if (Lookup(S().texts, text, language)) return true;
  auto p = LongestPrefix(text);
  if (p != S().prefixes.end() && Lookup(S().prefixes, p->first, language)) return true;
  // Getting here means the prefix has no entry in `language`, so Translate would also look for the
  // suffix in the whole text.
  auto e = LongestSuffix(text);
  return e != S().suffixes.end() && Lookup(S().suffixes, e->first, language);
}

void Texts::Configure(engine::Settings& settings, bool firstStart) {
  std::string error;
  const std::string file = (std::filesystem::path(engine::Content::Root()) / "texts" / "texts.json").string();
  if (!Load(file, &error)) {
    engine::Log::Error("Texts: ", error);
    return;
  }
  const std::string system = engine::Platform::SystemLanguage();
  S().language = firstStart ? Choose(system, "en") : Choose(settings.GetString("language", ""), system);
  if (firstStart) {
    // Kept, so the next start reads the same language from the file.
    settings.Set("language", S().language);
    if (!settings.Save(&error)) engine::Log::Warning("Texts: the language cannot be saved: ", error);
  }
  engine::Text::SetTranslator(&Texts::Translate);
}

void Texts::Reset() {
  // Detached before the state is cleared, so the UI goes back to drawing texts as written.
  engine::Text::SetTranslator(nullptr);
  S() = State{};
}

}  // namespace game
