#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// A file in a folder that only ever grows by whole lines (the log, the analytics stream). Each line goes
// out in one write; one that does not fit (a full disk) is cut off again, so a reader never meets half a
// line. The file is opened through the folder without following a link: a link (or anything that is not
// a regular file) under its name is moved aside as damaged. Past `rotateBytes` the file becomes
// "<name>.1", replacing the one before, and a new file starts. It reports nothing itself (the log writes
// through it); Notice() says what happened for the owner to report.
class LineFile {
 public:
  static constexpr uint64_t kRotateBytes = uint64_t{8} << 20;

  LineFile(std::filesystem::path folder, std::string name, uint64_t rotateBytes = kRotateBytes);
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Appends `line`, which ends with a newline; false when none of it stays in the file.
  bool Append(std::string_view line);
  // Why the last Append failed (empty after a success).
  const std::string& Failure() const { return failure_; }
  // What was done to the folder that the owner should log (a link moved aside); empty when nothing.
  // Cleared by the call.
  std::string TakeNotice();

  std::filesystem::path Path() const { return folder_ / name_; }

 private:
  bool Open();
  bool OpenIn(int folderFd);
  void Close();
  bool Rotate();

  std::filesystem::path folder_;
  std::string name_;
  uint64_t rotateBytes_;
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string failure_;
  std::string notice_;
};

}  // namespace lumora
