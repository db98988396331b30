/*
 * Lets a test look at only the log lines written after a chosen moment, by remembering a line
 * number and asking the log again on each call.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace lumora::test {

// The log lines written since construction.
class LogWatch {
 public:
  std::vector<Log::Line> Lines() const {
    auto lines = Log::Since(first_);
    return {lines.begin(), lines.end()};
  }
  size_t Count() const { return Lines().size(); }
  size_t CountContaining(std::string_view text) const {
    size_t n = 0;
    // Adds 0 or 1, so a line holding the text twice counts once.
    for (const auto& line : Lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  std::string All() const {
    std::string all;
    for (const auto& line : Lines()) all += line.text + "\n";
    return all;
  }

 private:
  // Read at construction, so create the watch before the action it should observe.
  uint64_t first_ = Log::NextNumber();
};

}  // namespace lumora::test
