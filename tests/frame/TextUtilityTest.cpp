/*
 * Checks the texts for money and for minutes from tables of values, with the cases chosen around
 * unit changes, rounding and zero.
 */
#include "frame/TextUtility.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

// From 1000 on, two decimals are shown even with the pattern "0". The unit is chosen before
// rounding, so 999999 becomes 1000.00k and not 1.00m, and b is the largest unit.
TEST(TextUtilityTest, MoneyTexts) {
  struct Case {
    float money;
    const char* pattern;
    const char* text;
  } cases[] = {
      {999, "0.0", "999"},  {12.5f, "0.0", "12.5"},  {12.004f, "0.0", "12"}, {1500, "0", "1.50k"},
      {1000, "0", "1.00k"}, {2500000, "0", "2.50m"}, {1e9f, "0", "1.00b"},   {1e12f, "0", "1000.00b"},
      {0, "0.0", "0"},      {15, "0", "15"},         {0.5f, "0.0", "0.5"},   {999999, "0", "1000.00k"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextUtility::MoneyToString(c.money, c.pattern), c.text) << c.money;
}

// Fractions are cut, not rounded: 59.9 stays at 00:59.
TEST(TextUtilityTest, SecondsAsMinutes) {
  struct Case {
    float sec;
    const char* text;
  } cases[] = {{5, "00:05"}, {60, "01:00"}, {61, "01:01"}, {754, "12:34"}, {0, "00:00"}, {59.9f, "00:59"}};
  for (const Case& c : cases) EXPECT_EQ(TextUtility::SecondToMin(c.sec), c.text) << c.sec;
}

}  // namespace
}  // namespace lumora
