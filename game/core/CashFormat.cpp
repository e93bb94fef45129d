#include "game/core/CashFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

// The float as a player reads it (its 7 significant digits, so 1.05f is 1.050000 and not
// 1.0499999523), rounded half away from zero to `decimals` places. Rounding the binary value
// instead would show 1050 as "1.0 K". Done on the digits, so no second binary rounding creeps in.
std::string RoundedAsRead(float value, int decimals) {
  if (!std::isfinite(value)) return Printed(value, decimals);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));  // "-d.dddddde+XX"
  const bool negative = buf[0] == '-';
  const char* p = buf + (negative ? 1 : 0);
  std::string digits(1, p[0]);
  digits.append(p + 2, 6);
  int intDigits = std::atoi(p + 9) + 1;  // digits before the decimal point
  if (intDigits < 1) {
    digits.insert(0, static_cast<std::size_t>(1 - intDigits), '0');
    intDigits = 1;
  }
  const auto keep = static_cast<std::size_t>(intDigits + decimals);
  if (digits.size() < keep) digits.append(keep - digits.size(), '0');
  const bool up = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    std::size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++intDigits;
    } else {
      ++digits[i - 1];
    }
  }
  std::string out;
  if (negative && digits.find_first_not_of('0') != std::string::npos) out.push_back('-');
  out.append(digits, 0, static_cast<std::size_t>(intDigits));
  if (decimals > 0) out.append(".").append(digits, static_cast<std::size_t>(intDigits));
  return out;
}

}  // namespace

std::string FormatWhole(float value) { return RoundedAsRead(value, 0); }

std::string FormatOneDecimal(float value) { return RoundedAsRead(value, 1); }

std::string FormatTwoDecimals(float value) { return RoundedAsRead(value, 2); }

std::string PlainNumber(float value) {
  if (std::fabs(value - std::round(value)) < 1e-4f)
    return std::to_string(static_cast<long long>(std::llround(value)));
  std::string s = std::to_string(value);
  s.erase(s.find_last_not_of('0') + 1);
  return s;
}

std::string FormatGrouped(double value) {
  double r = RoundHalfAway(value);
  bool negative = r < 0;
  std::string digits = Printed(std::fabs(r), 0);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string out;
  if (negative) out.push_back('-');
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

std::string FormatCompactCash(float money) {
  if (std::isnan(money)) return "";
  // The division is done in float, as the HUD always has.
  std::string out;
  if (money < 1000.0f) {
    out = FormatWhole(money);
  } else if (money < 1000000.0f) {
    out = FormatOneDecimal(money / 1000.0f);
    out.append(" K");
  } else {
    out = FormatOneDecimal(money / 1000000.0f);
    out.append(" M");
  }
  return out;
}

std::string FormatCountUp(int amount, bool addPlus, bool addDollarSign) {
  // Prefixes are appended, not written "+" + text: g++ 12 at -O3 warns falsely on the latter.
  std::string out;
  if (addPlus || addDollarSign) {
    out.push_back(addPlus ? '+' : '$');
    out.append(FormatGrouped(static_cast<float>(amount)));
    return out;
  }
  if (amount > 999) {
    out = FormatOneDecimal(static_cast<float>(amount) / 1000.0f);
    out.append(" K");
    return out;
  }
  return FormatWhole(static_cast<float>(amount));
}

}  // namespace fairground
