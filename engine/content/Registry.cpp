/*
 * Keeps the table of component types, finds them by full name, short name or C++ type, and creates
 * components from them. _Add fills the name and type maps; lookups by name also remember
 * short-name results in _byShortName. Field lookups follow each type's `base` link back through
 * the type map, so inherited fields are found only through registered bases.
 */
#include "engine/content/Registry.h"

#include "engine/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}

ComponentType& ComponentRegistry::_Add(const std::string& name, std::type_index type) {
  // Remembered short names include misses and ambiguities, which a new type can change.
  _byShortName.clear();
  auto& slot = _byName[name];
  if (slot) Log::Error("Component type '", name, "' is registered twice");
  slot = std::make_unique<ComponentType>();
  slot->name = name;
  slot->type = type;
  _byType[type] = slot.get();
  return *slot;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = _byName.find(name);
  if (it != _byName.end()) return it->second.get();
  if (auto known = _byShortName.find(name); known != _byShortName.end()) return known->second;
  // Only the part after the last dot counts: "Player" finds "Game.Player", but gives null if
  // "UI.Player" exists too. Null results are remembered as well, which spares the scan next time.
  const ComponentType* found = nullptr;
  for (auto& [full, t] : _byName) {
    size_t dot = full.rfind('.');
    if (dot != std::string::npos && full.compare(dot + 1, std::string::npos, name) == 0) {
      if (found) {
        found = nullptr;  // ambiguous short name
        break;
      }
      found = t.get();
    }
  }
  _byShortName.emplace(name, found);
  return found;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

// Searches the type itself before its bases, so a derived field hides a base field of the same
// name. The walk ends at a `void` base or an unregistered one.
const FieldInfo* ComponentRegistry::FindField(const ComponentType& t, const std::string& field) const {
  for (const ComponentType* c = &t; c; c = Find(c->base)) {
    for (auto& f : c->fields)
      if (f.name == field) return &f;
    if (c->base == typeid(void)) break;
  }
  return nullptr;
}

// Lists own fields first, then each base's; a hidden base field still appears. The pointers refer
// into the registry's own types.
std::vector<const FieldInfo*> ComponentRegistry::AllFields(const ComponentType& t) const {
  std::vector<const FieldInfo*> out;
  for (const ComponentType* c = &t; c; c = Find(c->base)) {
    for (auto& f : c->fields) out.push_back(&f);
    if (c->base == typeid(void)) break;
  }
  return out;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : _byName) out.push_back(n);
  return out;
}

// An ambiguous short name is also reported as unknown, since Find returns null for both.
Component* ComponentRegistry::Add(GameObject* go, const std::string& typeName, std::string* error) const {
  const ComponentType* t = Find(typeName);
  if (!t) {
    *error = "unknown component type '" + typeName + "'";
    return nullptr;
  }
  if (!t->create) {
    *error = "component type '" + typeName + "' cannot be created (abstract)";
    return nullptr;
  }
  return go->AddComponent(t->create(), t->hooks);
}

}  // namespace engine
