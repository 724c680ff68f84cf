#pragma once
// The JSON form of a record's value: {"type": T, "value": V}. Boxed values and enumerations
// give a number or boolean; a class record gives an object of its members by name, in order.
// A member whose type the JSON cannot imply (an enumeration, a nested class) is itself
// {"type": T, "value": V}. Floats are written so that they parse back to the same float;
// a NaN or infinity, which JSON cannot hold, prints as null.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/persistence/SaveValue.h"

namespace savetool {

using Json = nlohmann::ordered_json;

class JsonValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Json ToJson(const persistence::SaveValue& value);

// The game's own record types get their declared member types (so {"x": 0} is a float); a
// class of any other type takes Int32 for integers and Single for other numbers.
persistence::SaveValue FromJson(const Json& typed);

}  // namespace savetool
