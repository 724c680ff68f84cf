#pragma once
// A text that one call changes everywhere at once (ChangeText), kept from older scenes. A
// TextUIGrid removes its own object as soon as it is created, so none stays in a scene.
#include "engine/ui/Text.h"

namespace game {

class TextUIGrid : public engine::Component {
  ENGINE_CLASS(TextUIGrid)
 public:
  // Found by search only; there is no template.
  static TextUIGrid* instance();

  engine::Ref<engine::Text> text;

  void ChangeTextExtern(const std::string& s);
  void ChangeText(const std::string& s);

  void Awake() override;
};

}  // namespace game
