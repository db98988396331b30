/*
 * Feeds the same texts to both number parsers and expects equal results: a finite double when the
 * whole text is a plain decimal number, and no value otherwise, with spaces, hex, a leading plus
 * and overflow among the refused forms.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace lumora {
namespace {

struct NumberCase {
  std::string_view text;
  std::optional<double> expected;
};

// Both ways must agree: the browser build only has the strtod one, the desktop build the other.
TEST(NumberText, BothWaysReadTheSameNumbersAndRefuseTheSameText) {
  const NumberCase cases[] = {
      {"1", 1.0},
      {"2.5", 2.5},
      {"-3", -3.0},
      {"0.02", 0.02},
      {"1e3", 1000.0},
      {"604800", 604800.0},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"+1", std::nullopt},
      {"1e", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
      {"1p3", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"1e999", std::nullopt},
      {"1,5", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ParseFiniteNumber(c.text), c.expected);
    EXPECT_EQ(ParseFiniteNumberWithStrtod(c.text), c.expected);
  }
}

TEST(NumberText, ReadsOnlyTheGivenViewNotWhatFollowsIt) {
  // A view of the first two characters has no terminator after them, and strtod reads on until a
  // character it cannot use, so an unbounded read would give 12345.
  constexpr std::string_view text = "12345";
  EXPECT_EQ(ParseFiniteNumberWithStrtod(text.substr(0, 2)), 12.0);
  EXPECT_EQ(ParseFiniteNumber(text.substr(0, 2)), 12.0);
}

}  // namespace
}  // namespace lumora
