// The HUD's cash texts: the compact balance and the count-up forms.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/CashFormat.h"

using fairground::FormatCompactCash;
using fairground::FormatCountUp;

// Amounts under 1000 show as whole numbers, larger ones in K or M with one decimal, and halves
// round up. The unit is chosen before the rounding, so 999.6 shows as 1000 rather than 1.0 K, and
// 999999 as 1000.0 K rather than 1.0 M.
TEST(CashFormat, CompactBalance) {
  struct Case {
    float money;
    const char* shown;
  };
  const Case cases[] = {
      {0, "0"},        {950, "950"},         {0.5f, "1"},        {2.5f, "3"},
      {999.4f, "999"}, {999.6f, "1000"},     {1000, "1.0 K"},    {1500, "1.5 K"},
      {1450, "1.5 K"}, {999999, "1000.0 K"}, {1000000, "1.0 M"}, {2345678, "2.3 M"},
      // Read as the player reads the float, then rounded: 1050 / 1000 is 1.0499999523 in binary.
      {1050, "1.1 K"},       {1550, "1.6 K"},       {1150, "1.2 K"},     {2050, "2.1 K"},
      {1049.9f, "1.0 K"},    {999950, "1000.0 K"},  {1050000, "1.1 M"},  {2450000, "2.5 M"},
      {1.15e7f, "11.5 M"},   {2.4999998f, "3"},     {999.5f, "1000"},    {12.25f, "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCompactCash(c.money), c.shown) << c.money;
  // Not a number has no digits to show and gives an empty text.
  EXPECT_EQ(FormatCompactCash(std::nanf("")), "");
}

TEST(CashFormat, CountUpSteps) {
  struct Case {
    int amount;
    bool plus, dollar;
    const char* shown;
  };
  // With a plus or a dollar sign the amount is written out, with commas and at least two digits: 5
  // becomes +05. With neither, it takes the compact form from 1000 on, so 1250 becomes 1.3 K.
  const Case cases[] = {
      {1234, true, false, "+1,234"}, {5, true, false, "+05"},
      {0, false, true, "$00"},       {1234567, false, true, "$1,234,567"},
      {40, false, false, "40"},      {999, false, false, "999"},
      {1000, false, false, "1.0 K"}, {5000, false, false, "5.0 K"},
      {1250, false, false, "1.3 K"}, {1050, false, false, "1.1 K"},
      {1550, false, false, "1.6 K"}, {1150, false, false, "1.2 K"},
      {1049, false, false, "1.0 K"}, {99950, false, false, "100.0 K"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCountUp(c.amount, c.plus, c.dollar), c.shown);
}
