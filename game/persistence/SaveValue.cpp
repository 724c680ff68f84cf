/*
 * Supplies the copying, comparing and naming of save value trees. Copying a box clones its whole
 * record, while comparison descends through the members back into SaveValue equality, so the float
 * rule holds at depth too.
 */
#include "game/persistence/SaveValue.h"

#include <bit>

namespace persistence {

BoxedClass::BoxedClass(SaveClass v) : _p(std::make_unique<SaveClass>(std::move(v))) {}

BoxedClass::BoxedClass(const BoxedClass& other) : _p(std::make_unique<SaveClass>(other.get())) {}

BoxedClass& BoxedClass::operator=(const BoxedClass& other) {
  // The clone is finished before the old record is released, so even a box nested inside this
  // one's own tree can be assigned.
  if (this != &other) _p = std::make_unique<SaveClass>(other.get());
  return *this;
}

BoxedClass::~BoxedClass() = default;

const SaveClass& BoxedClass::get() const {
  // A moved-from box holds no pointer; the shared empty record keeps the returned reference valid.
  static const SaveClass empty;
  return _p ? *_p : empty;
}

bool BoxedClass::operator==(const BoxedClass& other) const { return get() == other.get(); }

const SaveMember* SaveClass::Find(const std::string& name) const {
  for (const SaveMember& m : members) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::string SaveValue::TypeName() const {
  struct Visitor {
    std::string operator()(const SaveNull&) const { return "null"; }
    std::string operator()(int32_t) const { return "System.Int32"; }
    std::string operator()(float) const { return "System.Single"; }
    std::string operator()(bool) const { return "System.Boolean"; }
    std::string operator()(const std::string&) const { return "System.String"; }
    std::string operator()(const SaveEnum& e) const { return e.typeName; }
    std::string operator()(const BoxedClass& c) const { return c.get().typeName; }
  };
  return std::visit(Visitor{}, data);
}

bool SaveValue::operator==(const SaveValue& other) const {
  if (data.index() != other.data.index()) return false;
  // With bitwise comparison 0.0f (0x00000000) differs from -0.0f (0x80000000), and a NaN equals an
  // identical NaN.
  if (const float* f = TryAs<float>()) {
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(other.As<float>());
  }
  return data == other.data;
}

}  // namespace persistence
