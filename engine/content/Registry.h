#pragma once
// The registry of component types that templates and maps can name, with their fields.
//
//   ENGINE_REGISTER_COMPONENT(PlayerController, "PlayerController",
//     r.Base<CharacterBase>();             // inherit the base's fields
//     r.Field("moveSpeed", &PlayerController::moveSpeed);
//     r.Field("sword", &PlayerController::sword);)
//
// Type names are full names ("AI.States.Idle"); a short name (the part after the last '.')
// also finds the type when it is unique.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/FieldCodec.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, FieldContext&, std::string*)> read;
  std::function<Json(const Component&)> write;
  // Fields whose values are read from files: reads a value into a scratch one, so the files
  // wait in their caches (errors are left for the real read). Null for other fields.
  std::function<void(const Json&)> preload;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index base = typeid(void);
  uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;  // own fields only; see ComponentRegistry::FindField
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  template <class T>
  class Builder {
   public:
    explicit Builder(ComponentType& t) : _t(t) {}
    template <class B>
    void Base() { _t.base = typeid(B); }
    template <class Owner, class F>
    void Field(const std::string& name, F Owner::*member) {
      static_assert(std::is_base_of_v<Owner, T>);
      std::function<void(const Json&)> preload;
      if constexpr (ReadsFiles<F>)
        preload = [](const Json& j) {
          struct : FieldContext {
            GameObject* ResolveObject(const Json&, std::string*) override { return nullptr; }
            std::string DescribeObject(const GameObject*) const override { return {}; }
          } noObjects;
          F scratch{};
          std::string ignored;
          FieldCodec<F>::Read(scratch, j, noObjects, &ignored);
        };
      _t.fields.push_back(FieldInfo{
          name,
          [member](Component& c, const Json& j, FieldContext& ctx, std::string* err) {
            return FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx, err);
          },
          [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); },
          std::move(preload)});
    }
    // A field set through a function (for properties with side effects).
    void Setter(const std::string& name, std::function<bool(T&, const Json&, FieldContext&, std::string*)> set) {
      _t.fields.push_back(FieldInfo{
          name, [set](Component& c, const Json& j, FieldContext& ctx, std::string* err) { return set(static_cast<T&>(c), j, ctx, err); },
          nullptr});
    }

   private:
    ComponentType& _t;
  };

  template <class T>
  Builder<T> Register(const std::string& name) {
    ComponentType& t = _Add(name, typeid(T));
    t.hooks = HooksOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    return Builder<T>(t);
  }

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  // Looks in the type, then its bases.
  const FieldInfo* FindField(const ComponentType& t, const std::string& field) const;
  std::vector<const FieldInfo*> AllFields(const ComponentType& t) const;
  std::vector<std::string> Names() const;
  // Adds a registered component to an object; null with *error when unknown or abstract.
  Component* Add(GameObject* go, const std::string& typeName, std::string* error) const;

 private:
  ComponentType& _Add(const std::string& name, std::type_index type);
  std::map<std::string, std::unique_ptr<ComponentType>> _byName;
  std::map<std::type_index, ComponentType*> _byType;
  // Short names already looked up (templates name most components without their prefix);
  // emptied whenever a type is added.
  mutable std::map<std::string, const ComponentType*, std::less<>> _byShortName;
};

#define ENGINE_REGISTER_PASTE2(a, b) a##b
#define ENGINE_REGISTER_PASTE(a, b) ENGINE_REGISTER_PASTE2(a, b)
// Registers T under `name`; the trailing statements may use `r` (a Builder<T>).
#define ENGINE_REGISTER_COMPONENT(T, name, ...)                                         \
  namespace {                                                                           \
  [[maybe_unused]] const bool ENGINE_REGISTER_PASTE(_registered_, __COUNTER__) = [] {      \
    [[maybe_unused]] auto r = ::engine::ComponentRegistry::Get().Register<T>(name);    \
    __VA_ARGS__                                                                         \
    return true;                                                                        \
  }();                                                                                  \
  }

}  // namespace engine
