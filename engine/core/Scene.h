#pragma once
// A loaded scene: its name and its root objects in creation order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

class Scene {
 public:
  std::string name;
  std::string path;  // the file it was built from; empty for scenes made in code
  const std::vector<GameObject*>& roots() const { return _roots; }
  bool isLoaded() const { return _loaded; }

 private:
  friend class Runtime;
  std::vector<GameObject*> _roots;
  bool _loaded = true;
};

// Progress of an asynchronous scene load. Poll isDone; `failed` tells a load that was refused
// (the previous scene then stays).
struct AsyncOperation {
  std::string sceneName;
  bool isDone = false;
  bool failed = false;
  float progress = 0;
  std::string error;
};

// A scene parsed and checked, ready to be instantiated. Made by the content loader.
class ScenePlan {
 public:
  virtual ~ScenePlan() = default;
  std::string name;
  std::string path;
  // Creates the scene's objects dormant (no hooks run) under `scene`. On failure, returns
  // false with one line in `error`; the runtime then discards whatever was created.
  virtual bool Build(Runtime& runtime, Scene& scene, std::string* error) = 0;
  // Loads one more piece of what Build will need (images, sounds), into the caches that a
  // later load of this scene, or of one sharing them, will find. False once nothing is left.
  // Errors are left for the load itself to report.
  virtual bool PrepareStep(Runtime& runtime) {
    (void)runtime;
    return false;
  }
};

using ScenePlanner = std::function<std::unique_ptr<ScenePlan>(const std::string& nameOrPath, std::string* error)>;

}  // namespace engine
