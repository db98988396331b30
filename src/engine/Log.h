#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// The game's log: plain lines and error lines, nothing else. Lines go to stderr, to "lumora.log" in the
// data folder once one is attached, and to a short in-memory history that the driver reads.
class Log {
 public:
  struct Line {
    uint64_t number = 0;
    bool isError = false;
    std::string text;
  };

  static void Info(std::string_view text);
  static void Error(std::string_view text);
  // An error that may come again and again (at every payment, every frame): the first is written, later
  // identical ones are counted, and the count is written as one line when the run ends (the file is
  // attached anew or let go) and each time it reaches a power of ten from a thousand on.
  static void RepeatedError(std::string_view text);

  // Attaches (or, with an empty path, detaches) the log file. Appends whole lines, never through a link,
  // and rotates at 8 MB keeping one previous file ("lumora.log.1"); a file that cannot be written is
  // reported once on stderr and the log goes on without it until it can.
  static void AttachFile(const std::filesystem::path& path);
  static void SetEchoToStderr(bool echo);

  // Lines numbered from `first` on that are still in the history.
  static std::deque<Line> Since(uint64_t first);
  static uint64_t NextNumber();
  static size_t ErrorCount();

 private:
  static void Write(bool isError, std::string_view text);
};

}  // namespace lumora
