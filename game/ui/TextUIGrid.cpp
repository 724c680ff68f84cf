/*
 * Writes one string into the text of every TextUIGrid the runtime finds.
 */
#include "game/ui/TextUIGrid.h"

#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"

namespace game {

TextUIGrid* TextUIGrid::instance() {
  static engine::Ref<TextUIGrid> cache;
  return engine::SingletonAccess(cache, {});
}

void TextUIGrid::Awake() { gameObject()->runtime().Destroy(gameObject()); }

void TextUIGrid::ChangeTextExtern(const std::string& s) {
  if (text) text->text = s;
}

void TextUIGrid::ChangeText(const std::string& s) {
  for (TextUIGrid* g : gameObject()->runtime().FindObjectsOfType<TextUIGrid>()) g->ChangeTextExtern(s);
  // Reaches this component even when the search does not return it; if it does, the same string is
  // simply written twice.
  ChangeTextExtern(s);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::TextUIGrid, "TextUIGrid", r.Field("text", &game::TextUIGrid::text);)
