#include "engine/persistence/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/persistence/DamagedFiles.h"

namespace lumora {
namespace {

std::string Reason(std::string_view step, int err) {
  return std::string(step) + ": " + std::error_code(err, std::generic_category()).message();
}

}  // namespace

LineFile::LineFile(std::filesystem::path folder, std::string name, uint64_t rotateBytes)
    : folder_(std::move(folder)), name_(std::move(name)), rotateBytes_(rotateBytes) {}

LineFile::~LineFile() {
  Close();
}

void LineFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string LineFile::TakeNotice() {
  std::string notice;
  notice.swap(notice_);
  return notice;
}

bool LineFile::Open() {
  // Held only while opening: a folder kept open would look like a save in progress to whoever watches.
  const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    failure_ = Reason("open folder " + folder_.string(), errno);
    return false;
  }
  const bool opened = OpenIn(folderFd);
  ::close(folderFd);
  return opened;
}

bool LineFile::OpenIn(int folderFd) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    fd_ = ::openat(folderFd, name_.c_str(),
                   O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
      size_ = static_cast<uint64_t>(info.st_size);
      return true;
    }
    const int err = fd_ >= 0 ? EINVAL : errno;
    Close();
    // A link (ELOOP), a folder (EISDIR) or a pipe under the name: never written through, kept aside.
    if (err != ELOOP && err != EISDIR && err != EINVAL && err != ENXIO) {
      failure_ = Reason("open " + Path().string(), err);
      return false;
    }
    const std::filesystem::path aside = FreeDamagedName(Path());
    std::error_code ec;
    if (!aside.empty()) std::filesystem::rename(Path(), aside, ec);
    if (aside.empty() || ec) {
      failure_ = "cannot move " + Path().string() + ", which is not a plain file, aside";
      return false;
    }
    notice_ = "kept " + Path().string() + ", which was not a plain file, aside as " + aside.string();
  }
  failure_ = "cannot open " + Path().string();
  return false;
}

bool LineFile::Rotate() {
  Close();
  const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    failure_ = Reason("open folder " + folder_.string(), errno);
    return false;
  }
  const std::string previous = name_ + ".1";
  // renameat replaces a link under the old name rather than writing through it. When it fails the file
  // goes on growing rather than losing lines.
  ::renameat(folderFd, name_.c_str(), folderFd, previous.c_str());
  const bool opened = OpenIn(folderFd);
  ::close(folderFd);
  return opened;
}

bool LineFile::Append(std::string_view line) {
  if (fd_ < 0 && !Open()) return false;
  if (size_ > 0 && size_ + line.size() > rotateBytes_ && !Rotate()) return false;
  const ssize_t written = ::write(fd_, line.data(), line.size());
  if (written == static_cast<ssize_t>(line.size())) {
    size_ += line.size();
    failure_.clear();
    return true;
  }
  failure_ = written < 0 ? Reason("write " + Path().string(), errno) : "write " + Path().string() + ": short";
  // Half a line would run into the next one: what did land is cut off again.
  if (written > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
    size_ += static_cast<uint64_t>(written);
    failure_ += "; a part of the line stays";
  }
  return false;
}

}  // namespace lumora
