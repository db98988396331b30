/*
 * Sends each log line to stderr (unless echo is off), to a file when one is attached, and to a
 * bounded history in memory, all under one mutex in a single process-wide state. The public
 * writers end in Write, which takes that mutex itself, so callers must let go of it first.
 * Repeated errors pass through a counter before they get there, and attaching a file first writes
 * out the pending counts.
 */
#include "engine/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/RepeatedLines.h"

#include "engine/persistence/LineFile.h"

namespace lumora {
namespace {

constexpr size_t kHistoryLimit = 20000;

struct LogState {
  std::mutex mutex;
  std::deque<Log::Line> history;
  uint64_t nextNumber = 0;
  size_t errorCount = 0;
  std::unique_ptr<LineFile> file;
  // The file's trouble is told once on stderr (the log cannot log about itself), until it writes again.
  bool fileFailing = false;
  bool echo = true;
  RepeatedLines repeats;  // of this run: until the file is attached anew
};

// A function-local static is made on first use, so logging also works from another file's static
// initialisers.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(false, text);
}
void Log::Error(std::string_view text) {
  Write(true, text);
}

void Log::RepeatedError(std::string_view text) {
  LogState& s = State();
  std::vector<std::string> lines;
  {
    std::lock_guard lock(s.mutex);
    // The mutex is held here and is not recursive, so the callback only collects the summary;
    // Write runs after the block.
    if (!s.repeats.Suppress(text, [&lines](std::string_view summary) { lines.emplace_back(summary); })) {
      lines.emplace_back(text);
    } else if (lines.empty()) {
      // A swallowed repeat still counts as an error; when the first line or a summary goes out,
      // Write does the counting.
      ++s.errorCount;
    }
  }
  for (const std::string& line : lines) Write(true, line);
}

void Log::AttachFile(const std::filesystem::path& path) {
  LogState& s = State();
  // A run ends (or another begins): the repeats it counted are written before its file is let go.
  std::vector<std::string> summaries;
  {
    std::lock_guard lock(s.mutex);
    s.repeats.Flush([&summaries](std::string_view summary) { summaries.emplace_back(summary); });
  }
  for (const std::string& summary : summaries) Write(true, summary);
  std::lock_guard lock(s.mutex);
  s.file.reset();
  s.fileFailing = false;
  if (path.empty()) return;
  s.file = std::make_unique<LineFile>(path.parent_path(), path.filename().string());
}

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

std::deque<Log::Line> Log::Since(uint64_t first) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::deque<Line> out;
  for (const Line& line : s.history)
    if (line.number >= first) out.push_back(line);
  return out;
}

uint64_t Log::NextNumber() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.nextNumber;
}

size_t Log::ErrorCount() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.errorCount;
}

void Log::Write(bool isError, std::string_view text) {
  LogState& s = State();
  std::string notice;
  {
    std::lock_guard lock(s.mutex);
    const char* prefix = isError ? "ERROR: " : "";
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    if (s.file) {
      std::string line = prefix;
      line += text;
      line += '\n';
      const bool written = s.file->Append(line);
      if (!written && !s.fileFailing)
        std::fprintf(stderr, "ERROR: log file: %s; lines go to stderr only until it can be written again\n",
                     s.file->Failure().c_str());
      s.fileFailing = !written;
      notice = s.file->TakeNotice();
    }
    // Numbered under the lock, so the history stays in rising order without gaps.
    s.history.push_back(Line{s.nextNumber++, isError, std::string(text)});
    if (isError) ++s.errorCount;
    if (s.history.size() > kHistoryLimit) s.history.pop_front();
  }
  // Logged after the block, because this call locks the mutex again.
  if (!notice.empty()) Write(true, "log: " + notice);
}

}  // namespace lumora
