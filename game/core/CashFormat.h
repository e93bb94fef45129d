// How the game writes amounts of cash: the compact HUD form (950, 1.5 K, 2.3 M) and the forms of
// the count-up ("+1,234", "$05"). Numbers round half away from zero, as the HUD always has; a
// float is first read as the decimal a player would read (7 significant digits), so 1050 / 1000
// shows as 1.1 and not as the 1.0 that its binary value 1.0499999523 would round to.
#pragma once

#include <string>

namespace fairground {

// A whole number, no separators ("f0").
std::string FormatWhole(float value);
// One decimal ("0.0").
std::string FormatOneDecimal(float value);
// Two decimals ("f2"): the refill price.
std::string FormatTwoDecimals(float value);
// "500", not "500.000000": a whole number as such, else the shortest decimal form.
std::string PlainNumber(float value);
// Thousands grouped with ",", at least two digits ("{0:0,0}").
std::string FormatGrouped(double value);
// The HUD balance: below 1000 whole, then "x.y K", from 1000000 "x.y M"; empty for NaN.
std::string FormatCompactCash(float money);
// One step of the count-up text.
std::string FormatCountUp(int amount, bool addPlus, bool addDollarSign);

}  // namespace fairground
