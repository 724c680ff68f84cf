#pragma once
// A hint line naming the keys and pad buttons that do things on a page ("Enter / A: choose"),
// kept true to the player's bindings and language. Its Text holds the line with placeholders:
// {Submit}, {Cancel}, {Pause}, {Fire1}, {Fire2} (an action's first key and first pad button)
// and {Move} (the arrows or the four direction keys, and the stick).
#include <string>

#include "engine/ui/Text.h"

namespace game {

class BindingHint : public engine::Component {
  ENGINE_CLASS(BindingHint)
 public:
  engine::Ref<engine::Text> text;  // empty: the Text on this object

  // `format` in the current language with its placeholders filled from the bindings.
  static std::string Fill(const std::string& format);

  void Awake() override;
  void Update() override;

 private:
  void _Refresh();
  std::string _format;
  int _version = -1;
  std::string _language;
};

}  // namespace game
