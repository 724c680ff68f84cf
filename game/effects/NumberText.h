#pragma once
// Reading numbers that animation events pass as text. Event texts are authored with "." as
// the decimal point, but the device's language may write decimals with a comma, so the
// number format is the device's own with "." forced as the decimal point. Parsing never
// consults the C or C++ locale itself: the format is a snapshot taken once.
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct NumberFormat {
  std::string decimalSeparator = ".";  // always "." for event texts
  std::string numberDecimalSeparator;  // the device's own decimal point, also accepted
  std::string groupSeparator;          // digit grouping of the integer part
  std::string currencySymbol;
  std::string positiveSign = "+";
  std::string negativeSign = "-";

  // The device's current number settings (C locale categories), decimal point forced to ".".
  static NumberFormat CurrentWithDotDecimal();
};

// Permissive parse: blanks around, a leading or trailing sign, parentheses for a negative
// value, group separators in the integer part, one decimal point, an exponent and one
// currency symbol before or after. Empty, partial, malformed or non-finite texts give none.
std::optional<float> ParseNumber(std::string_view text, const NumberFormat& format);

}  // namespace game
