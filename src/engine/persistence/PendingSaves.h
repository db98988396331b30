#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace lumora {

// Whole-file saves that survive a disk that cannot take them for a while (full, read-only): a save that
// fails is kept in memory, answers reads of its file, and is written again with the next save and every
// 30 s, until it lands. What a killed process kept is lost with it, as a crash would lose it.
class PendingSaves {
 public:
  static constexpr double kRetryEverySeconds = 30.0;

  // Replaces `path` atomically with `data`. When that fails the text is kept and the answer is false, with
  // the reason in `*error` and `*newlyKept` true when the file was not already waiting. Every other kept
  // save is tried again first, oldest change first.
  bool Save(const std::filesystem::path& path, std::string data, std::string* error, bool* newlyKept);
  // The text waiting to be written to `path`, or nullptr.
  const std::string* Kept(const std::filesystem::path& path) const;
  // Tries every kept save once; true when none is left.
  bool RetryAll();
  // Between frames: retries every kRetryEverySeconds while anything is kept.
  void Maintain(double now);
  size_t Count() const { return kept_.size(); }

 private:
  std::map<std::filesystem::path, std::string> kept_;
  double lastTry_ = -1.0;
};

}  // namespace lumora
