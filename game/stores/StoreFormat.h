#pragma once
// How the stores print prices, in English number format: the dragon store as a number with
// group separators and two decimals ("1,000.00"), the item store as a currency amount without
// decimals ("$1,000").
#include <string>

namespace game::stores {

inline std::string GroupDigits(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return (value < 0 ? "-" : "") + digits;
}

inline std::string FormatNumber(int value) { return GroupDigits(value) + ".00"; }

inline std::string FormatCurrency(int value) {
  return value < 0 ? "-$" + GroupDigits(-static_cast<long long>(value)) : "$" + GroupDigits(value);
}

}  // namespace game::stores
