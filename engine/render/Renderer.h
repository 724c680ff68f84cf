#pragma once
// The base of everything drawn in the world: sorting (layer by name, order in layer, then
// depth), the material (shared or private), and the visibility the render system reports
// through OnBecameVisible / OnBecameInvisible.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Renderer : public Component {
  ENGINE_CLASS(Renderer)
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int sortingLayerID() const;
  // Shared: assigning it affects only this renderer; writing through it affects everyone
  // who shares it.
  const MaterialHandle& sharedMaterial() const { return _material; }
  void SetSharedMaterial(MaterialHandle m);
  // This renderer's own material: a copy of the shared one made on first use.
  Material& material();
  bool hasOwnMaterial() const { return _ownMaterial; }

  bool isVisible() const { return _visible; }

  // World-space bounds for culling; false when there is nothing to draw.
  virtual bool GetBounds(WorldRect& out) const = 0;
  virtual void Draw(RenderContext& ctx) = 0;

 private:
  friend class RenderSystem;
  MaterialHandle _material = Material::Default();
  bool _ownMaterial = false;
  bool _visible = false;
  uint64_t _seenPass = 0;  // the render system's last visibility pass that found it in view
  mutable std::string _layerNameCached;
  mutable int _layerIdCached = -1;
};

}  // namespace engine
