/*
 * Resolves an element's anchors, pivot and scale against its parent's box into a box of its own.
 */
#include "engine/ui/UIRect.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace engine {

UIBox UIRect::Place(const UIBox& parent) const {
  Vec2 a0{parent.min.x + anchorMin.x * parent.size.x, parent.min.y + anchorMin.y * parent.size.y};
  Vec2 a1{parent.min.x + anchorMax.x * parent.size.x, parent.min.y + anchorMax.y * parent.size.y};
  Vec3 s = transform().localScale();
  Vec2 size{(a1.x - a0.x + sizeDelta.x) * s.x, (a1.y - a0.y + sizeDelta.y) * s.y};
  // The pivot point ignores the scale, so scaling grows the box around it. With a parent 200 wide,
  // centred anchors and pivot and width 100, x runs from 50 to 150; at scale 2, from 0 to 200.
  Vec2 at{a0.x + (a1.x - a0.x) * pivot.x + anchoredPosition.x, a0.y + (a1.y - a0.y) * pivot.y + anchoredPosition.y};
  return {{at.x - size.x * pivot.x, at.y - size.y * pivot.y}, size};
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UIRect, "UIRect",
  r.Field("anchorMin", &engine::UIRect::anchorMin);
  r.Field("anchorMax", &engine::UIRect::anchorMax);
  r.Field("pivot", &engine::UIRect::pivot);
  r.Field("anchoredPosition", &engine::UIRect::anchoredPosition);
  r.Field("sizeDelta", &engine::UIRect::sizeDelta);)
