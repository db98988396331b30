#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lumora {

// One game per data folder: two processes on one folder would mix their states (money from one, reels
// from the other). The lock is an exclusive flock on the folder itself, held for the life of the object
// and let go by the system when the process ends in any way, a kill included.
class FolderLock {
 public:
  static constexpr std::string_view kAlreadyRunning = "Lumora is already running with this data folder";

  // The lock, or nullptr with `*error` set: kAlreadyRunning when another game holds it, else the reason.
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder, std::string* error);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace lumora
