/*
 * Checks template and map JSON values and converts them into typed fields, and writes object
 * references back as JSON. Each Read tests the JSON type first, then assigns `out` only once the
 * whole value has converted, so a failed read returns false with a message in *err and leaves the
 * field as it was. The vector codecs share ReadFloats, and object references are handed to the
 * FieldContext to be looked up.
 */
#include "engine/content/FieldCodec.h"

#include <cstdlib>

namespace engine {

const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer";
    case Json::value_t::number_float: return "number";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "list";
    case Json::value_t::object: return "object";
    default: return "value";
  }
}

namespace {
// Writes *err only on failure and passes `ok` through, so a codec can test and report in one
// condition.
bool Expect(bool ok, const char* what, const Json& j, std::string* err) {
  if (!ok) *err = std::string("expected ") + what + ", got " + JsonTypeName(j);
  return ok;
}
}  // namespace

bool FieldCodec<bool>::Read(bool& out, const Json& j, FieldContext&, std::string* err) {
  if (!Expect(j.is_boolean(), "bool", j, err)) return false;
  out = j.get<bool>();
  return true;
}

bool FieldCodec<int>::Read(int& out, const Json& j, FieldContext&, std::string* err) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A float is accepted when it holds a whole number: 3.0 reads as 3, while 3.5 truncates to 3,
    // differs and is refused. The comma expression sets *err, then yields false.
    if (d != static_cast<double>(static_cast<long long>(d))) return *err = "expected an integer, got " + j.dump(), false;
    out = static_cast<int>(d);
    return true;
  }
  if (!Expect(j.is_number_integer(), "integer", j, err)) return false;
  // Read wide first so that the range test sees the real value: 3000000000 is refused here instead
  // of being narrowed.
  long long v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return *err = "integer out of range: " + j.dump(), false;
  out = static_cast<int>(v);
  return true;
}

bool FieldCodec<float>::Read(float& out, const Json& j, FieldContext&, std::string* err) {
  if (!Expect(j.is_number(), "number", j, err)) return false;
  out = j.get<float>();
  return true;
}

bool FieldCodec<double>::Read(double& out, const Json& j, FieldContext&, std::string* err) {
  if (!Expect(j.is_number(), "number", j, err)) return false;
  out = j.get<double>();
  return true;
}

bool FieldCodec<std::string>::Read(std::string& out, const Json& j, FieldContext&, std::string* err) {
  // Null means an empty string, not a type error.
  if (j.is_null()) {
    out.clear();
    return true;
  }
  if (!Expect(j.is_string(), "string", j, err)) return false;
  out = j.get<std::string>();
  return true;
}

namespace {
// Fills up to `n` floats from a list or an object and leaves unnamed ones alone, so callers
// preload `out` with defaults. With n = 3, [4, 5] sets x and y and keeps z; {"y": 2} changes y
// alone. A list needs at least two items, but an object may name none. Items before a bad one are
// already written, hence the callers' scratch arrays.
bool ReadFloats(const Json& j, int n, float* out, std::string* err) {
  static const char* kNames[] = {"x", "y", "z"};
  if (j.is_array()) {
    if (j.size() < 2 || static_cast<int>(j.size()) > n)
      return *err = "expected a list of " + std::to_string(n) + " numbers, got " + j.dump(), false;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return *err = "expected numbers, got " + j.dump(), false;
      out[i] = j[i].get<float>();
    }
    return true;
  }
  if (j.is_object()) {
    for (int i = 0; i < n; ++i)
      if (j.contains(kNames[i])) {
        if (!j[kNames[i]].is_number()) return *err = std::string("member '") + kNames[i] + "' is not a number", false;
        out[i] = j[kNames[i]].get<float>();
      }
    return true;
  }
  *err = std::string("expected a vector, got ") + JsonTypeName(j);
  return false;
}

// Returns -1 for a character that is not a hexadecimal digit, which the colour reader tests for.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool FieldCodec<Vec2>::Read(Vec2& out, const Json& j, FieldContext&, std::string* err) {
  // Starts from the current value, so a member missing from the JSON keeps what the field already
  // had.
  float v[3] = {out.x, out.y, 0};
  if (!ReadFloats(j, 2, v, err)) return false;
  out = {v[0], v[1]};
  return true;
}

bool FieldCodec<Vec3>::Read(Vec3& out, const Json& j, FieldContext&, std::string* err) {
  float v[3] = {out.x, out.y, out.z};
  if (!ReadFloats(j, 3, v, err)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldCodec<Color>::Read(Color& out, const Json& j, FieldContext&, std::string* err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) return *err = "expected a colour '#RRGGBB' or '#RRGGBBAA', got '" + j.get<std::string>() + "'", false;
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
    // 255, then 1, 0.502, 0, 1 after the division.
    int b[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      int hi = Hex(s[2 * i]), lo = Hex(s[2 * i + 1]);
      if (hi < 0 || lo < 0) return *err = "bad hexadecimal digit in colour '" + j.get<std::string>() + "'", false;
      b[i] = hi * 16 + lo;
    }
    out = {b[0] / 255.f, b[1] / 255.f, b[2] / 255.f, b[3] / 255.f};
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // List components are taken as given, without scaling or clamping; a three-item list keeps
    // alpha at 1.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return *err = "expected numbers in colour, got " + j.dump(), false;
      v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  *err = std::string("expected a colour, got ") + JsonTypeName(j);
  return false;
}

bool FieldCodec<Ref<GameObject>>::Read(Ref<GameObject>& out, const Json& j, FieldContext& ctx, std::string* err) {
  // Null and "" clear the reference and succeed; they never reach ResolveObject, whose null result
  // means failure.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out.Reset();
    return true;
  }
  GameObject* go = ctx.ResolveObject(j, err);
  if (!go) return false;
  out = go;
  return true;
}

// Writes the object's id rather than a path, or null for an empty reference.
Json FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v) {
  if (!v) return nullptr;
  return Json{{"$object", v->id()}};
}

}  // namespace engine
