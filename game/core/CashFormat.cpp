#include "game/core/CashFormat.h"

#include <cmath>
#include <cstdio>

namespace fairground {

namespace {

double RoundHalfAway(double v) { return std::round(v); }  // std::round is half away from zero

std::string Printed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  if (s == "-0" || s == "-0.0") s.erase(0, 1);
  return s;
}

}  // namespace

std::string FormatWhole(double value) { return Printed(RoundHalfAway(value), 0); }

std::string FormatOneDecimal(double value) {
  return Printed(RoundHalfAway(value * 10.0) / 10.0, 1);
}

std::string FormatGrouped(double value) {
  double r = RoundHalfAway(value);
  bool negative = r < 0;
  std::string digits = Printed(std::fabs(r), 0);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return negative ? "-" + out : out;
}

std::string FormatCompactCash(float money) {
  if (std::isnan(money)) return "";
  if (money < 1000.0f) return FormatWhole(money);
  if (money < 1000000.0f) return FormatOneDecimal(money / 1000.0f) + " K";
  if (money >= 1000000.0f) return FormatOneDecimal(money / 1000000.0f) + " M";
  return "";
}

std::string FormatCountUp(int amount, bool addPlus, bool addDollarSign) {
  if (addPlus) return "+" + FormatGrouped(static_cast<float>(amount));
  if (addDollarSign) return "$" + FormatGrouped(static_cast<float>(amount));
  if (amount > 999) return FormatOneDecimal(static_cast<float>(amount) / 1000.0f) + " K";
  return FormatWhole(amount);
}

}  // namespace fairground
