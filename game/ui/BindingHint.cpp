/*
 * Keeps a hint line in step with the bindings and the language. Awake takes the Text's own content
 * as the format, and Update rebuilds the line when the options version or the language differs
 * from the one last used. Fill translates the format, then puts the bound names in place of its
 * placeholders.
 */
#include "game/ui/BindingHint.h"

#include "engine/content/Registry.h"
#include "game/ui/GameOptions.h"
#include "game/ui/Texts.h"

namespace game {

namespace {

std::string FirstBound(const std::map<std::string, std::vector<std::string>>& table, const std::string& action) {
  auto it = table.find(action);
  return it == table.end() || it->second.empty() ? std::string() : it->second.front();
}

// With "Return" and "a" bound this joins "Enter" and "A" as "Enter / A"; the separator appears
// only when both exist.
std::string HintActionText(const engine::InputBindings& b, const std::string& action) {
  const std::string key = FirstBound(b.keys, action), pad = FirstBound(b.pad, action);
  std::string out;
  if (!key.empty()) out = Texts::Translate(GameOptions::DisplayName(BindingDevice::Keyboard, key));
  if (!pad.empty()) out += (out.empty() ? "" : " / ") + Texts::Translate(GameOptions::DisplayName(BindingDevice::Pad, pad));
  return out.empty() ? "-" : out;
}

std::string HintMoveText(const engine::InputBindings& b) {
  const std::string up = FirstBound(b.keys, "Vertical+"), left = FirstBound(b.keys, "Horizontal-"),
                    down = FirstBound(b.keys, "Vertical-"), right = FirstBound(b.keys, "Horizontal+");
  // The short form needs all four first keys to be arrows; W, A, S and D give "W/A/S/D / " and the
  // stick.
  if (up == "Up" && left == "Left" && down == "Down" && right == "Right")
    return Texts::Translate("Arrows") + " / " + Texts::Translate("stick");
  return up + "/" + left + "/" + down + "/" + right + " / " + Texts::Translate("stick");
}

}  // namespace

std::string BindingHint::Fill(const std::string& format) {
  const engine::InputBindings b = GameOptions::Bindings();
  std::string out = Texts::Translate(format);
  for (size_t open = out.find('{'); open != std::string::npos; open = out.find('{', open)) {
    const size_t close = out.find('}', open);
    // An unclosed brace ends the filling and leaves the rest as written.
    if (close == std::string::npos) break;
    const std::string name = out.substr(open + 1, close - open - 1);
    const std::string value = name == "Move" ? HintMoveText(b) : HintActionText(b, name);
    out.replace(open, close - open + 1, value);
    // Searching resumes after the inserted value, so a brace inside it is never read as a
    // placeholder.
    open += value.size();
  }
  return out;
}

void BindingHint::Awake() {
  if (!text) text = GetComponent<engine::Text>();
  // The format must be saved before _Refresh writes the filled line over it.
  if (text) _format = text->text;
  _Refresh();
}

void BindingHint::Update() {
  if (_version != GameOptions::version() || _language != Texts::language()) _Refresh();
}

void BindingHint::_Refresh() {
  _version = GameOptions::version();
  _language = Texts::language();
  if (text && !_format.empty()) text->text = Fill(_format);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::BindingHint, "BindingHint", r.Field("text", &game::BindingHint::text);)
