#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// The strtod way to the same answers as ParseFiniteNumber, for standard libraries without floating-point
// from_chars (older libc++). strtod also reads signs, spaces, hexadecimal and locale forms, so those are
// refused first.
inline std::optional<double> ParseFiniteNumberWithStrtod(std::string_view text) {
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
    return std::nullopt;
  if (text.find_first_of("xXpP") != std::string_view::npos) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The whole of `text` as a finite decimal number, or nullopt.
inline std::optional<double> ParseFiniteNumber(std::string_view text) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
#else
  return ParseFiniteNumberWithStrtod(text);
#endif
}

}  // namespace lumora
