/*
 * Converts save values to JSON and back. Writing goes through _Value and _Member, which call each
 * other to descend into nested classes. Reading starts at _Typed, which picks a reader from the
 * type name and hands class records to _Class, which returns to _Typed for members that spell out
 * their type. A dotted member path travels down with the reading calls, so that an error raised by
 * _Fail can say where it happened.
 */
#include "tools/savetool/SaveJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace savetool {

using persistence::SaveClass;
using persistence::SaveEnum;
using persistence::SaveMember;
using persistence::SaveNull;
using persistence::SaveValue;

namespace {

enum class Kind { Int32, Single, Boolean, String, Enum, Class };

// The order of the entries matters: _Class builds a record's members in this order, whatever order
// the JSON gives them in.
struct MemberSchema {
  const char* name;
  Kind kind;
  const char* typeName;  // for Enum and Class members
};

// Record types whose member types are fixed by the game's code.
const std::map<std::string, std::vector<MemberSchema>>& _Schemas() {
  static const std::map<std::string, std::vector<MemberSchema>> schemas = {
      {"Vector3Serializable", {{"x", Kind::Single, nullptr}, {"y", Kind::Single, nullptr}, {"z", Kind::Single, nullptr}}},
      {"ItemStore.ItemStoreData",
       {{"itemStoreObjectId", Kind::Int32, nullptr}, {"isPurshased", Kind::Boolean, nullptr}, {"isSelected", Kind::Boolean, nullptr}}},
      {"Persistence.VectorSerializable3",
       {{"x", Kind::Single, nullptr}, {"y", Kind::Single, nullptr}, {"z", Kind::Single, nullptr}}},
      {"Persistence.GameData",
       {{"currentScene", Kind::Int32, nullptr},
        {"playerLastPosition", Kind::Class, "Persistence.VectorSerializable3"},
        {"timePlaying", Kind::Single, nullptr},
        {"deaths", Kind::Int32, nullptr}}},
  };
  return schemas;
}

// Goes through the shortest decimal text that identifies the float, so 0.1f prints as 0.1;
// widening it directly to double would print 0.10000000149011612.
Json _Float(float f) {
  if (!std::isfinite(f)) return nullptr;
  // Leaves room after the shortest form of a float for the terminator that strtod needs and
  // to_chars does not write.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, f).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

Json _Value(const SaveValue& v);

// Wraps just the members whose type would be lost in plain JSON; the others stay bare.
Json _Member(const SaveValue& v) {
  if (v.Is<SaveEnum>() || v.Is<SaveClass>()) return Json{{"type", v.TypeName()}, {"value", _Value(v)}};
  return _Value(v);
}

Json _Value(const SaveValue& v) {
  if (const auto* i = v.TryAs<int32_t>()) return *i;
  if (const auto* f = v.TryAs<float>()) return _Float(*f);
  if (const auto* b = v.TryAs<bool>()) return *b;
  if (const auto* s = v.TryAs<std::string>()) return *s;
  if (const auto* e = v.TryAs<SaveEnum>()) return e->value;
  if (const auto* c = v.TryAs<SaveClass>()) {
    Json members = Json::object();
    for (const SaveMember& m : c->members) members[m.name] = _Member(m.value);
    return members;
  }
  // A null value ends up here, as does any type not tested above.
  return nullptr;
}

[[noreturn]] void _Fail(const std::string& where, const std::string& what) {
  throw JsonValueError(where.empty() ? what : where + ": " + what);
}

// Takes integer literals only: 1.0 is refused, since the parser stores it as a float.
int32_t _Int(const Json& j, const std::string& where) {
  if (!j.is_number_integer()) _Fail(where, "expected an integer");
  // Large unsigned values need their own test, because reading them as int64_t could wrap:
  // 18446744073709551615 would become -1 and pass the range check.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) _Fail(where, "integer out of range");
    return static_cast<int32_t>(j.get<uint64_t>());
  }
  const int64_t n = j.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    _Fail(where, "integer out of range");
  }
  return static_cast<int32_t>(n);
}

// Integers are welcome here, so 0 can stand for 0.0. The range is tested before the cast because
// converting a double beyond the float range is undefined.
float _Single(const Json& j, const std::string& where) {
  if (!j.is_number()) _Fail(where, "expected a number");
  const double d = j.get<double>();
  if (std::fabs(d) > std::numeric_limits<float>::max()) _Fail(where, "number out of the float range");
  return static_cast<float>(d);
}

bool _Bool(const Json& j, const std::string& where) {
  if (!j.is_boolean()) _Fail(where, "expected true or false");
  return j.get<bool>();
}

SaveValue _Typed(const Json& typed, const std::string& where, int depth);

SaveValue _Class(const std::string& type, const Json& value, const std::string& where, int depth) {
  if (!value.is_object()) _Fail(where, type + " needs an object of its members");
  SaveClass c{type, {}};
  auto schema = _Schemas().find(type);
  // Without a schema the JSON literal decides the type: 3 becomes an Int32 and 3.0 a Single. An
  // object or array goes to _Typed, which accepts just the type and value form.
  if (schema == _Schemas().end()) {
    for (const auto& [name, member] : value.items()) {
      const std::string at = where.empty() ? name : where + "." + name;
      SaveValue v;
      if (member.is_number_integer()) v = _Int(member, at);
      else if (member.is_number_float()) v = _Single(member, at);
      else if (member.is_boolean()) v = member.get<bool>();
      else if (member.is_string()) v = member.get<std::string>();
      else if (member.is_null()) v = SaveNull{};
      else v = _Typed(member, at, depth + 1);
      c.members.push_back({name, std::move(v)});
    }
    return c;
  }
  // With the counts equal and every schema name found below, no unknown member can slip in, so
  // extra names need no search of their own.
  if (value.size() != schema->second.size()) {
    _Fail(where, type + " has exactly " + std::to_string(schema->second.size()) + " members");
  }
  for (const MemberSchema& m : schema->second) {
    const std::string at = where.empty() ? m.name : where + "." + m.name;
    if (!value.contains(m.name)) _Fail(where, type + " needs the member " + m.name);
    const Json& j = value.at(m.name);
    switch (m.kind) {
      case Kind::Int32: c.members.push_back({m.name, _Int(j, at)}); break;
      case Kind::Single: c.members.push_back({m.name, _Single(j, at)}); break;
      case Kind::Boolean: c.members.push_back({m.name, _Bool(j, at)}); break;
      default: {
        // A nested record may be given bare or with its type spelled out.
        const bool spelled = j.is_object() && j.size() == 2 && j.contains("type") && j.contains("value");
        c.members.push_back({m.name, spelled ? _Typed(j, at, depth + 1) : _Class(m.typeName, j, at, depth + 1)});
        break;
      }
    }
  }
  return c;
}

SaveValue _Typed(const Json& typed, const std::string& where, int depth) {
  // Depth grows by one per nested record, which keeps hostile or mistaken input from recursing
  // without limit.
  if (depth > persistence::nrbf::kMaxNesting) _Fail(where, "values nest too deeply");
  if (!typed.is_object() || typed.size() != 2 || !typed.contains("type") || !typed.contains("value") ||
      !typed.at("type").is_string()) {
    _Fail(where, "expected {\"type\": NAME, \"value\": VALUE}");
  }
  const std::string type = typed.at("type").get<std::string>();
  const Json& value = typed.at("value");
  if (type == "System.Int32") return _Int(value, where);
  if (type == "System.Single") return _Single(value, where);
  if (type == "System.Boolean") return _Bool(value, where);
  if (type == "System.String") {
    if (!value.is_string()) _Fail(where, "expected a string");
    return value.get<std::string>();
  }
  if (type.empty()) _Fail(where, "empty type name");
  // Any other type name with a number is an enumeration, so {"type": "Color", "value": 2} gives a
  // SaveEnum. This must come before _Class, which insists on an object.
  if (value.is_number()) return SaveEnum{type, _Int(value, where)};
  return _Class(type, value, where, depth);
}

}  // namespace

Json ToJson(const SaveValue& value) { return Json{{"type", value.TypeName()}, {"value", _Value(value)}}; }

// The path starts empty, so a fault deep in a record reads like "playerLastPosition.x: expected a
// number".
SaveValue FromJson(const Json& typed) { return _Typed(typed, "", 0); }

}  // namespace savetool
