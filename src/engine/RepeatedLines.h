#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Keeps a run's log from repeating itself: the first time a line is seen it is written, and later
// identical lines are only counted. The count is written as one line of its own when the run ends
// (Flush), and along the way each time it reaches a power of ten from a thousand on, so a game left
// running still shows that the fault goes on.
class RepeatedLines {
 public:
  // Causes followed at once; lines past them are written as they come.
  static constexpr size_t kCauses = 64;
  static constexpr uint64_t kFirstMilestone = 1000;

  using Writer = std::function<void(std::string_view)>;

  // True when `text` repeats a line already written and is to be left out. A summary that falls due is
  // given to `write`.
  bool Suppress(std::string_view text, const Writer& write);
  // Writes the counts not yet written and forgets every cause.
  void Flush(const Writer& write);

  static std::string Summary(std::string_view text, uint64_t repeats);

 private:
  struct Cause {
    std::string text;
    uint64_t unwritten = 0;  // repeats since the last summary
    uint64_t total = 0;      // repeats in all
  };
  std::vector<Cause> causes_;
};

}  // namespace lumora
