#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace lumora::test {

// Whether an error line containing every one of `parts` was logged since line number `since`.
template <typename... Parts>
bool LoggedErrorSince(uint64_t since, const Parts&... parts) {
  for (const Log::Line& line : Log::Since(since)) {
    if (line.isError && (... && (line.text.find(parts) != std::string::npos))) return true;
  }
  return false;
}

}  // namespace lumora::test
