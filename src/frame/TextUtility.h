#pragma once

#include <string>
#include <string_view>

namespace lumora {

// Short number texts for labels: 1.50k, 2.00m, 3.10b, and durations as mm:ss.
struct TextUtility {
  // `defaultStringfy` is a pattern of the form "0" or "0.0" (digits after the point = decimals).
  static std::string MoneyToString(float money, std::string_view defaultStringfy);
  static std::string SecondToMin(float sec);
  static std::string FormatPattern(double value, std::string_view pattern);
};

}  // namespace lumora
