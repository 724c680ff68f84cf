#pragma once
// The standard accessor of a long-lived manager, in its three variations:
//   - search on every access (the cache is replaced each time), or only while the cache is empty;
//   - a template at a resource path to instantiate when none is found, or none;
//   - marked to survive scene loads, or not.
//
//   static GameManager* instance() {
//     static Ref<GameManager> cache;
//     return SingletonAccess(cache, {.searchEveryAccess = true, .templatePath = "Game/GameManager",
//                                    .surviveLoads = true});
//   }
//
// Re-entrant: while a template is being instantiated, its components' Awake can read the
// accessor and get the component being created (the new objects are findable before Awake).
#include "engine/core/Runtime.h"

namespace engine {

struct SingletonOptions {
  bool searchEveryAccess = false;
  const char* templatePath = nullptr;  // null: no template
  bool surviveLoads = false;
  Vec3 spawnPosition{};
  // No template: make a new empty object with this name that receives the component.
  const char* createEmptyNamed = nullptr;
};

template <class T>
T* SingletonAccess(Ref<T>& cache, const SingletonOptions& o) {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return nullptr;
  if (o.searchEveryAccess || !cache) {
    T* found = rt->FindObjectOfType<T>();
    // Reassigning the same target would only churn its shared life token.
    if ((found || o.searchEveryAccess) && cache.Get() != found) cache = found;
  }
  if (!cache) {
    if (o.templatePath) {
      if (GameObject* go = rt->Instantiate(o.templatePath, o.spawnPosition, {}))
        if (!cache) cache = go->GetComponentInChildren<T>(true);
    } else if (o.createEmptyNamed) {
      GameObject* go = rt->CreateObject(o.createEmptyNamed);
      go->transform().SetPosition(o.spawnPosition);
      T* c = go->AddComponent<T>();
      if (!cache) cache = c;
    }
  }
  if (cache && o.surviveLoads) rt->DontDestroyOnLoad(cache->gameObject());
  return cache.Get();
}

}  // namespace engine
