/*
 * Formats amounts and durations as label text, with unusable numbers shown as zero by the money
 * and time functions.
 */
#include "frame/TextUtility.h"

#include <cmath>
#include <cstdio>

namespace lumora {

std::string TextUtility::FormatPattern(double value, std::string_view pattern) {
  const size_t dot = pattern.find('.');
  // For "0.00" the size is 4 and the point sits at 1, so 4 - 1 - 1 = 2 decimals.
  const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text(buffer);
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    // A value that rounds to zero shows without a sign.
    bool allZero = true;
    for (char c : text)
      if (c >= '1' && c <= '9') allZero = false;
    // With two decimals, -0.004 prints as "-0.00" and loses its sign, while -0.04 keeps it.
    if (allZero) text.erase(0, 1);
  }
  return text;
}

std::string TextUtility::MoneyToString(float money, std::string_view defaultStringfy) {
  if (!std::isfinite(money)) return "0";
  const double m = money;
  if (m >= 1e9) return FormatPattern(m / 1e9, "0.00") + "b";
  if (m >= 1e6) return FormatPattern(m / 1e6, "0.00") + "m";
  if (m >= 1e3) return FormatPattern(m / 1e3, "0.00") + "k";
  // 5.005 shows as 5, while 5.5 goes on to the caller's pattern.
  if (std::fmod(money, 1.0f) < 0.01f) return FormatPattern(m, "0");
  return FormatPattern(m, defaultStringfy);
}

std::string TextUtility::SecondToMin(float sec) {
  if (!std::isfinite(sec) || sec < 0) sec = 0;
  long minutes = 0;
  long seconds = 0;
  if (sec >= 60.0f) {
    // Minutes are not split into hours: 125.9 gives 02:05 and 3600 gives 60:00.
    minutes = static_cast<long>(std::floor(sec / 60.0f));
    seconds = static_cast<long>(std::floor(std::fmod(sec, 60.0f)));
  } else {
    seconds = static_cast<long>(std::floor(sec));
  }
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", minutes, seconds);
  return buffer;
}

}  // namespace lumora
