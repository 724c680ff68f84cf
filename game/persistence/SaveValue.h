#pragma once
// SaveValue: the in-memory form of the one value a record file holds. It covers what the game
// stores (boxed Int32, Single, Boolean, a boxed enumeration, class records) plus strings and
// null, which a class record's members may carry. A value is a tree: shared references in a
// stream are copied.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace persistence {

struct SaveClass;

struct SaveNull {
  bool operator==(const SaveNull&) const = default;
};

// A boxed enumeration value with a 32-bit underlying type, e.g. SceneId.
struct SaveEnum {
  std::string typeName;
  int32_t value = 0;
  bool operator==(const SaveEnum&) const = default;
};

// Holds a class record on the heap so that SaveValue can contain it before it is complete.
// Copies are deep; a moved-from box reads as an empty record.
class BoxedClass {
 public:
  explicit BoxedClass(SaveClass v);
  BoxedClass(const BoxedClass& other);
  BoxedClass(BoxedClass&&) noexcept = default;
  BoxedClass& operator=(const BoxedClass& other);
  BoxedClass& operator=(BoxedClass&&) noexcept = default;
  ~BoxedClass();

  const SaveClass& get() const;
  bool operator==(const BoxedClass& other) const;

 private:
  std::unique_ptr<SaveClass> _p;
};

class SaveValue {
 public:
  using Variant = std::variant<SaveNull, int32_t, float, bool, std::string, SaveEnum, BoxedClass>;

  SaveValue() = default;
  SaveValue(int32_t v) : data(v) {}
  SaveValue(float v) : data(v) {}
  SaveValue(bool v) : data(v) {}
  SaveValue(std::string v) : data(std::move(v)) {}
  SaveValue(const char* v) : data(std::string(v)) {}
  SaveValue(SaveNull v) : data(v) {}
  SaveValue(SaveEnum v) : data(std::move(v)) {}
  SaveValue(SaveClass v);

  template <class T>
  bool Is() const {
    return std::holds_alternative<_Stored<T>>(data);
  }
  template <class T>
  const T& As() const {
    if constexpr (std::is_same_v<T, SaveClass>) {
      return std::get<BoxedClass>(data).get();
    } else {
      return std::get<T>(data);
    }
  }
  template <class T>
  const T* TryAs() const {
    if constexpr (std::is_same_v<T, SaveClass>) {
      const BoxedClass* b = std::get_if<BoxedClass>(&data);
      return b ? &b->get() : nullptr;
    } else {
      return std::get_if<T>(&data);
    }
  }

  // The type name a stream records for this value ("System.Int32", "SceneId", ...).
  std::string TypeName() const;

  // Floats compare bitwise so that NaN payloads and -0 round-trip checks are exact.
  bool operator==(const SaveValue& other) const;

  Variant data;

 private:
  template <class T>
  using _Stored = std::conditional_t<std::is_same_v<T, SaveClass>, BoxedClass, T>;
};

struct SaveMember {
  std::string name;
  SaveValue value;
  bool operator==(const SaveMember&) const = default;
};

// A class record: full type name ("Namespace.Type") and its members in declaration order.
struct SaveClass {
  std::string typeName;
  std::vector<SaveMember> members;

  const SaveMember* Find(const std::string& name) const;
  bool operator==(const SaveClass&) const = default;
};

inline SaveValue::SaveValue(SaveClass v) : data(BoxedClass(std::move(v))) {}

}  // namespace persistence
