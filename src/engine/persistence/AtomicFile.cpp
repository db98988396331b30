#include "engine/persistence/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/persistence/DamagedFiles.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMarker = ".lumora-tmp-";
// A temporary left by an earlier run can carry our pid (containers reuse it), so a clash moves on.
constexpr int kCreateAttempts = 64;

std::atomic<uint64_t> g_temporaryCounter{0};

std::string Reason(std::string_view step, int err) {
  return std::string(step) + " failed: " + std::error_code(err, std::generic_category()).message();
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Opens a new temporary in the folder; -1 with errno set when none can be made. O_EXCL never follows a
// link, so a planted one cannot redirect the save.
int CreateTemporary(int folderFd, const std::string& name, std::string* temporary) {
  const std::string prefix = "." + name + std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    *temporary = prefix + std::to_string(g_temporaryCounter.fetch_add(1));
    const int fd =
        ::openat(folderFd, temporary->c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Empty on success, else the reason.
std::string WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Reason("write", errno);
    if (written == 0) return "write failed: nothing written";
    data.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

bool simulationWithoutSync = false;

int SyncRetryingInterrupts(int fd) {
  if (simulationWithoutSync) return 0;
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Fills and closes the temporary; empty on success, else the reason. The descriptor is closed either way.
std::string FillTemporary(int fd, std::string_view data) {
  std::string failure = WriteAll(fd, data);
  if (failure.empty() && SyncRetryingInterrupts(fd) != 0) failure = Reason("sync", errno);
  // Linux releases the descriptor even when close reports EINTR, and the data is already synced.
  if (::close(fd) != 0 && errno != EINTR && failure.empty()) failure = Reason("close", errno);
  return failure;
}

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { ::close(fd_); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

void SetSimulationWithoutSync(bool withoutSync) {
  simulationWithoutSync = withoutSync;
}

bool WriteFileAtomically(const fs::path& target, std::string_view data, std::string* error) {
  const fs::path name = target.filename();
  if (name.empty() || name == "." || name == "..")
    return Fail(error, "no file name in '" + target.string() + "'");
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  // Every step goes through the one folder handle, so the folder cannot be swapped for a link halfway.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return Fail(error, Reason("open folder", errno));
  FdCloser folderCloser(folderFd);
  // The rename below would replace a link under the name anyway; it is kept, with a line, as anything
  // the game cannot use is.
  struct stat existing {};
  if (::fstatat(folderFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(existing.st_mode))
    SetAsideDamaged(target, "save");

  std::string temporary;
  const int fd = CreateTemporary(folderFd, name.string(), &temporary);
  if (fd < 0) return Fail(error, Reason("create temporary", errno));

  std::string failure = FillTemporary(fd, data);
  // rename replaces a link under the target's name; it never writes through it.
  if (failure.empty() && ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0)
    failure = Reason("rename", errno);
  if (!failure.empty()) {
    ::unlinkat(folderFd, temporary.c_str(), 0);
    return Fail(error, std::move(failure));
  }
  if (SyncRetryingInterrupts(folderFd) != 0) return Fail(error, Reason("folder sync", errno));
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error) {
  // Non-blocking so that a FIFO placed under the name cannot hang the caller; regular files ignore it.
  // A link is never followed: what the game reads from its folder must be in its folder.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) {
      Fail(error, "a link, not a file");
    } else {
      Fail(error, err == ENOENT ? std::string(kReadFileMissing) : Reason("open", err));
    }
    return std::nullopt;
  }
  FdCloser closer(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    Fail(error, Reason("stat", errno));
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    Fail(error, "not a regular file");
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    Fail(error, "file too large (over " + std::to_string(kMaxReadFileBytes) + " bytes)");
    return std::nullopt;
  };
  if (static_cast<uint64_t>(info.st_size) > kMaxReadFileBytes) return tooLarge();

  std::string content;
  content.reserve(static_cast<size_t>(info.st_size));
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Fail(error, Reason("read", errno));
      return std::nullopt;
    }
    if (got == 0) break;
    // The file may grow while we read it.
    if (content.size() + static_cast<size_t>(got) > kMaxReadFileBytes) return tooLarge();
    content.append(chunk.data(), static_cast<size_t>(got));
  }
  return content;
}

int RemoveLeftoverTemporaries(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory)
      Log::Error("cannot look for leftover temporaries in " + folder.string() + ": " + ec.message());
    return 0;
  }
  // Collected first: removing entries while the folder is being read may skip some.
  std::vector<fs::path> leftovers;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!IsAtomicTemporaryName(it->path().filename().string())) continue;
    if (fs::is_directory(it->symlink_status(ec))) continue;
    leftovers.push_back(it->path());
  }
  if (ec) Log::Error("cannot look for leftover temporaries in " + folder.string() + ": " + ec.message());

  int removed = 0;
  for (const fs::path& leftover : leftovers) {
    if (fs::remove(leftover, ec)) {
      Log::Info("removed leftover temporary " + leftover.string());
      ++removed;
    } else if (ec) {
      Log::Error("cannot remove leftover temporary " + leftover.string() + ": " + ec.message());
    }
  }
  return removed;
}

bool IsAtomicTemporaryName(std::string_view fileName) {
  const size_t marker = fileName.rfind(kTemporaryMarker);
  // At least one character of the saved file's name between the leading dot and the marker.
  if (marker == std::string_view::npos || marker < 2 || fileName[0] != '.') return false;
  const std::string_view rest = fileName.substr(marker + kTemporaryMarker.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return false;
  return AllDigits(rest.substr(0, dash)) && AllDigits(rest.substr(dash + 1));
}

}  // namespace lumora
