#include "game/effects/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>

namespace game {

NumberFormat NumberFormat::CurrentWithDotDecimal() {
  NumberFormat f;
  if (const std::lconv* lc = std::localeconv()) {
    if (lc->decimal_point) f.numberDecimalSeparator = lc->decimal_point;
    if (lc->mon_thousands_sep) f.groupSeparator = lc->mon_thousands_sep;
    if (lc->currency_symbol) f.currencySymbol = lc->currency_symbol;
  }
  return f;
}

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Consumes `token` at the front of `s` when it is there (an empty token never matches).
bool Take(std::string_view& s, const std::string& token) {
  if (token.empty() || s.substr(0, token.size()) != token) return false;
  s.remove_prefix(token.size());
  return true;
}

void SkipBlanks(std::string_view& s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
}

}  // namespace

std::optional<float> ParseNumber(std::string_view s, const NumberFormat& f) {
  bool negative = false, signSeen = false, paren = false, currency = false;

  // Leading part: blanks, one sign, one "(", one currency symbol, in any order.
  for (;;) {
    SkipBlanks(s);
    if (!signSeen && !paren && Take(s, f.negativeSign)) negative = signSeen = true;
    else if (!signSeen && !paren && Take(s, f.positiveSign)) signSeen = true;
    else if (!signSeen && !paren && !s.empty() && s.front() == '(') s.remove_prefix(1), paren = negative = true;
    else if (!currency && Take(s, f.currencySymbol)) currency = true;
    else break;
  }

  // Mantissa, rebuilt in the plain form from_chars reads whatever the locale.
  std::string plain;
  bool digits = false, decimal = false;
  for (;;) {
    if (!s.empty() && IsDigit(s.front())) {
      plain.push_back(s.front());
      s.remove_prefix(1);
      digits = true;
    } else if (!decimal && (Take(s, f.decimalSeparator) || (!currency && Take(s, f.numberDecimalSeparator)))) {
      plain.push_back('.');
      decimal = true;
    } else if (digits && !decimal && Take(s, f.groupSeparator)) {
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;

  // Exponent: only taken when digits follow it.
  if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
    std::string_view rest = s.substr(1);
    std::string exp = "e";
    if (Take(rest, f.negativeSign)) exp.push_back('-');
    else Take(rest, f.positiveSign);
    if (!rest.empty() && IsDigit(rest.front())) {
      while (!rest.empty() && IsDigit(rest.front())) exp.push_back(rest.front()), rest.remove_prefix(1);
      plain += exp;
      s = rest;
    }
  }

  // Trailing part: blanks, one sign (if none led), ")" closing a "(", one currency symbol.
  for (;;) {
    SkipBlanks(s);
    if (!signSeen && !paren && Take(s, f.negativeSign)) negative = signSeen = true;
    else if (!signSeen && !paren && Take(s, f.positiveSign)) signSeen = true;
    else if (paren && !s.empty() && s.front() == ')') s.remove_prefix(1), paren = false, signSeen = true;
    else if (!currency && Take(s, f.currencySymbol)) currency = true;
    else break;
  }
  if (!s.empty() || paren) return std::nullopt;

  float value = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace game
