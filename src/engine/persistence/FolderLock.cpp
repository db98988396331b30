/*
 * Opens the folder and takes a non-blocking exclusive flock on that descriptor, which the returned
 * object then owns.
 */
#include "engine/persistence/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace lumora {

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::string* error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error =
        "cannot open " + folder.string() + ": " + std::error_code(errno, std::generic_category()).message();
    return nullptr;
  }
  int result;
  // A signal interrupting the call says nothing about who holds the lock, so it is asked for
  // again.
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first because close may overwrite errno, and the message depends on it.
    const int err = errno;
    ::close(fd);
    *error = err == EWOULDBLOCK ? std::string(kAlreadyRunning)
                                : "cannot lock " + folder.string() + ": " +
                                      std::error_code(err, std::generic_category()).message();
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor gives up the flock.
FolderLock::~FolderLock() {
  ::close(fd_);
}

}  // namespace lumora
