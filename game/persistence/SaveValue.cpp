#include "game/persistence/SaveValue.h"

#include <bit>

namespace persistence {

const SaveMember* SaveClass::Find(const std::string& name) const {
  for (const SaveMember& m : members) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

bool SaveClass::operator==(const SaveClass& other) const {
  return typeName == other.typeName && members == other.members;
}

std::string SaveValue::TypeName() const {
  struct Visitor {
    std::string operator()(const SaveNull&) const { return "null"; }
    std::string operator()(int32_t) const { return "System.Int32"; }
    std::string operator()(float) const { return "System.Single"; }
    std::string operator()(bool) const { return "System.Boolean"; }
    std::string operator()(const std::string&) const { return "System.String"; }
    std::string operator()(const SaveEnum& e) const { return e.typeName; }
    std::string operator()(const SaveClass& c) const { return c.typeName; }
  };
  return std::visit(Visitor{}, data);
}

bool SaveValue::operator==(const SaveValue& other) const {
  if (data.index() != other.data.index()) return false;
  if (const float* f = TryAs<float>()) {
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(other.As<float>());
  }
  return data == other.data;
}

}  // namespace persistence
