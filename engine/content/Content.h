#pragma once
// Where the game's data lives and how templates and scenes are found by name.
//   template "Game/GameManager"  -> <root>/templates/Game/GameManager.json
//   scene    "Level01"           -> <root>/scenes/Level01.tmj   (or a path to a .tmj file)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/TiledMap.h"
#include "engine/core/Runtime.h"

namespace engine {

class Content {
 public:
  static const std::string& Root();
  static void SetRoot(std::string dir);
  static std::string TemplateFile(const std::string& resourcePath);
  static std::string SceneFile(const std::string& nameOrPath);
  // Resolves a content-relative asset path ("sprites/hero.json") to a file path.
  static std::string AssetFile(const std::string& relative);

  // Installs the template instantiator, the object cloner and the scene planner on `rt`.
  static void Install(Runtime& rt);
  static void ClearCaches();

  // Builds a template's object tree dormant (for the runtime's Instantiate).
  static GameObject* BuildTemplate(Runtime& rt, const std::string& resourcePath, Transform* parent, Scene* scene,
                                   std::string* error);

  // Scene building hooks for engine services: called once per tile layer (on an object made
  // for that layer, named like it) and once per map (on the scene's "Map" object), while the
  // scene is still dormant. Return false with *error to refuse the scene.
  using TileLayerHook = std::function<bool(const std::shared_ptr<const tiled::Map>& map, const tiled::Layer& layer,
                                           GameObject* layerObject, std::string* error)>;
  using MapHook =
      std::function<bool(const std::shared_ptr<const tiled::Map>& map, GameObject* mapObject, std::string* error)>;
  static void AddTileLayerHook(TileLayerHook hook);
  static void AddMapHook(MapHook hook);
  // Called when the runtime prepares a scene ahead of its load (PrepareScene), with pieces 0,
  // 1, 2... one a step, until it returns false (nothing left): each loads what its service
  // will need for the map into that service's caches, a piece small enough for one frame.
  using MapPreparer = std::function<bool(const std::shared_ptr<const tiled::Map>& map, size_t piece)>;
  static void AddMapPreparer(MapPreparer preparer);

  // Tiled pixels (y down) to world units (one tile = one unit, y up).
  static Vec2 MapToWorld(const tiled::Map& map, double px, double py);
};

}  // namespace engine
