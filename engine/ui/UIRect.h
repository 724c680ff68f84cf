#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (y up): anchors are
// fractions of the parent, the pivot a fraction of the element, anchoredPosition the pivot's
// offset from the anchors, sizeDelta the size beyond the anchors' span. Anchors apart
// stretch with the parent; together they pin the element to a point of it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct UIBox {
  Vec2 min, size;  // canvas units, y up
  Vec2 max() const { return min + size; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  Vec2 centre() const { return min + size * 0.5f; }
};

class UIRect : public Component {
  ENGINE_CLASS(UIRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  UIBox Place(const UIBox& parent) const;
  // Stretch to fill the parent.
  void Fill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {};
    anchoredPosition = {};
  }
};

}  // namespace engine
