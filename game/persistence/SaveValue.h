#pragma once
// SaveValue: the in-memory form of the one value a record file holds. It covers what the game
// stores (boxed Int32, Single, Boolean, a boxed enumeration, class records) plus strings and
// null, which a class record's members may carry. A value is a tree: shared references in a
// stream are copied.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace persistence {

struct SaveMember;

struct SaveNull {
  bool operator==(const SaveNull&) const = default;
};

// A boxed enumeration value with a 32-bit underlying type, e.g. SceneId.
struct SaveEnum {
  std::string typeName;
  int32_t value = 0;
  bool operator==(const SaveEnum&) const = default;
};

// A class record: full type name ("Namespace.Type") and its members in declaration order.
struct SaveClass {
  std::string typeName;
  std::vector<SaveMember> members;

  const SaveMember* Find(const std::string& name) const;
  bool operator==(const SaveClass& other) const;
};

class SaveValue {
 public:
  using Variant = std::variant<SaveNull, int32_t, float, bool, std::string, SaveEnum, SaveClass>;

  SaveValue() = default;
  SaveValue(int32_t v) : data(v) {}
  SaveValue(float v) : data(v) {}
  SaveValue(bool v) : data(v) {}
  SaveValue(std::string v) : data(std::move(v)) {}
  SaveValue(const char* v) : data(std::string(v)) {}
  SaveValue(SaveNull v) : data(v) {}
  SaveValue(SaveEnum v) : data(std::move(v)) {}
  SaveValue(SaveClass v) : data(std::move(v)) {}

  template <class T>
  bool Is() const { return std::holds_alternative<T>(data); }
  template <class T>
  const T& As() const { return std::get<T>(data); }
  template <class T>
  const T* TryAs() const { return std::get_if<T>(&data); }

  // The type name a stream records for this value ("System.Int32", "SceneId", ...).
  std::string TypeName() const;

  // Floats compare bitwise so that NaN payloads and -0 round-trip checks are exact.
  bool operator==(const SaveValue& other) const;

  Variant data;
};

struct SaveMember {
  std::string name;
  SaveValue value;
  bool operator==(const SaveMember&) const = default;
};

}  // namespace persistence
