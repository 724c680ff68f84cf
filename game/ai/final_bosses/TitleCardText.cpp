/*
 * Copies only the alpha of the parent's Image, so the graphic keeps its own colour; without a
 * graphic, parent or Image nothing changes.
 */
#include "game/ai/final_bosses/TitleCardText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace game {

void TitleCardText::LateUpdate() {
  auto* text = GetComponent<engine::Graphic>();
  engine::Transform* parent = transform().parent();
  if (!text || !parent) return;
  if (auto* banner = parent->gameObject()->GetComponent<engine::Image>()) text->color.a = banner->color.a;
}

}  // namespace game
