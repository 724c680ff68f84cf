#pragma once
// How a field's value is read from (and written to) template JSON and map properties.
// Specialise FieldCodec<T> for new field types (asset handles, say) next to the type.
//
// JSON forms: numbers and bools as such; enumerations by name or by value; Vec2/Vec3 as
// [x, y(, z)] or {"x":..,"y":..}; colours as "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1;
// lists as arrays; object references as a path inside the template or scene ("Body/Arm",
// "." for the root, "" or null for none); component references as a path, or
// {"object": path, "component": "TypeName"}.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::json;

// Resolves references while a template or scene is being built.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Null result with *error set when the reference names nothing.
  virtual GameObject* ResolveObject(const Json& ref, std::string* error) = 0;
  virtual std::string DescribeObject(const GameObject* go) const = 0;
};

const char* JsonTypeName(const Json& j);

// Enumerations register their names once, in the enumeration's own namespace:
//   ENGINE_ENUM_NAMES(MyEnum, {{"A", MyEnum::A}, {"B", MyEnum::B}})
// (found by argument-dependent lookup; an enumeration without names reads numbers only).
template <class E>
const std::vector<std::pair<std::string_view, E>>& EnumNamesOf(E*) {
  static const std::vector<std::pair<std::string_view, E>> empty;
  return empty;
}
#define ENGINE_ENUM_NAMES(E, ...)                                                   \
  [[maybe_unused]] inline const std::vector<std::pair<std::string_view, E>>& EnumNamesOf(E*) { \
    static const std::vector<std::pair<std::string_view, E>> t = __VA_ARGS__;      \
    return t;                                                                       \
  }

template <class E>
const std::vector<std::pair<std::string_view, E>>& EnumTable() {
  return EnumNamesOf(static_cast<E*>(nullptr));
}

template <class E>
std::string_view EnumName(E v) {
  for (auto& [n, e] : EnumTable<E>())
    if (e == v) return n;
  return {};
}
template <class E>
std::optional<E> EnumParse(std::string_view name) {
  for (auto& [n, e] : EnumTable<E>())
    if (n == name) return e;
  return std::nullopt;
}

template <class T, class Enable = void>
struct FieldCodec;

// Codecs of values read from files (images, sounds) say `static constexpr bool kReadsFiles = true;`:
// a scene prepared ahead of its load reads such fields into a scratch value, which leaves the
// files in their caches for the load.
template <class F>
concept ReadsFiles = requires { requires FieldCodec<F>::kReadsFiles; };

template <>
struct FieldCodec<bool> {
  static bool Read(bool& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const bool& v) { return v; }
};
template <>
struct FieldCodec<int> {
  static bool Read(int& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const int& v) { return v; }
};
template <>
struct FieldCodec<float> {
  static bool Read(float& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const float& v) { return v; }
};
template <>
struct FieldCodec<double> {
  static bool Read(double& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const double& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
  static bool Read(Vec2& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(Vec3& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
  static bool Read(Color& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(E& out, const Json& j, FieldContext&, std::string* err) {
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<long long>());
      return true;
    }
    if (j.is_string()) {
      if (auto v = EnumParse<E>(j.get<std::string>())) {
        out = *v;
        return true;
      }
      *err = "unknown value '" + j.get<std::string>() + "'";
      return false;
    }
    *err = std::string("expected an enumeration name or number, got ") + JsonTypeName(j);
    return false;
  }
  static Json Write(const E& v) {
    auto n = EnumName(v);
    if (!n.empty()) return std::string(n);
    return static_cast<long long>(v);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr bool kReadsFiles = ReadsFiles<T>;
  static bool Read(std::vector<T>& out, const Json& j, FieldContext& ctx, std::string* err) {
    if (!j.is_array()) {
      *err = std::string("expected a list, got ") + JsonTypeName(j);
      return false;
    }
    std::vector<T> v(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        if (!FieldCodec<bool>::Read(b, j[i], ctx, err)) return *err = "item " + std::to_string(i) + ": " + *err, false;
        v[i] = b;
      } else {
        if (!FieldCodec<T>::Read(v[i], j[i], ctx, err)) return *err = "item " + std::to_string(i) + ": " + *err, false;
      }
    }
    out = std::move(v);
    return true;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(FieldCodec<T>::Write(x));
    return a;
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static bool Read(Ref<GameObject>& out, const Json& j, FieldContext& ctx, std::string* err);
  static Json Write(const Ref<GameObject>& v);
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Read(Ref<C>& out, const Json& j, FieldContext& ctx, std::string* err) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      out.Reset();
      return true;
    }
    const Json& objRef = j.is_object() ? (j.contains("object") ? j["object"] : Json(".")) : j;
    GameObject* go = ctx.ResolveObject(objRef, err);
    if (!go) return false;
    C* c = go->GetComponent<C>();
    if (!c) {
      *err = "object " + ctx.DescribeObject(go) + " has no " + C::kClassName;
      return false;
    }
    out = c;
    return true;
  }
  static Json Write(const Ref<C>& v) {
    if (!v) return nullptr;
    return Json{{"object", Json{{"$object", v->gameObject()->id()}}}};
  }
};

}  // namespace engine
