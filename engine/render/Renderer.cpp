/*
 * Looks up the sorting layer id again only when the name has changed or no valid id is held, and
 * gives a renderer its own material on first request.
 */
#include "engine/render/Renderer.h"

#include "engine/render/SortingLayers.h"

namespace engine {

int Renderer::sortingLayerID() const {
  if (_layerIdCached < 0 || _layerNameCached != sortingLayerName) {
    _layerNameCached = sortingLayerName;
    _layerIdCached = SortingLayers::IdOf(sortingLayerName);
  }
  return _layerIdCached;
}

void Renderer::SetSharedMaterial(MaterialHandle m) {
  // Null becomes the default material, so material() has something to copy.
  _material = m ? std::move(m) : Material::Default();
  _ownMaterial = false;
}

Material& Renderer::material() {
  if (!_ownMaterial) {
    _material = std::make_shared<Material>(*_material);
    _material->name += " (Instance)";
    _ownMaterial = true;
  }
  return *_material;
}

}  // namespace engine
