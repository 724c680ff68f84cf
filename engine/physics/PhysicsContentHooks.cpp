// Kept apart so that programs which never load maps do not need the content loader.
#include "engine/content/Content.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "engine/physics/NavigationGrid.h"
#include "engine/physics/TileColliders.h"

namespace engine {

// The static flag makes repeated calls harmless. Without it a second call would add both hooks
// again, and every tile layer would get its colliders built twice.
void InstallPhysicsContentHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Content::AddTileLayerHook([](const std::shared_ptr<const tiled::Map>& map, const tiled::Layer& layer,
                               GameObject* layerObject, std::string* error) {
    const tiled::Map& m = *map;
    return TileColliders::Build(
        layerObject->runtime(), m, layer, layerObject,
        [&m](double px, double py) { return Content::MapToWorld(m, px, py); }, error);
  });
  Content::AddMapHook([](const std::shared_ptr<const tiled::Map>& map, GameObject* mapObject, std::string* error) {
    const tiled::Map& m = *map;
    auto grid = NavigationGrid::FromMap(m, [&m](double px, double py) { return Content::MapToWorld(m, px, py); }, error);
    // Leaves before any object is created, so a map whose grid cannot be made gains no
    // NavigationSurface object.
    if (!grid) return false;
    GameObject* go = mapObject->runtime().CreateDormant("NavigationSurface", &mapObject->transform(), mapObject->scene());
    // The shared pointer is moved into the surface component, so grid is empty after this line.
    go->AddComponent<NavMeshSurface2D>()->SetGrid(std::move(grid));
    return true;
  });
}

}  // namespace engine
