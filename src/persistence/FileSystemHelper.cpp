#include "persistence/FileSystemHelper.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/services/Services.h"

namespace lumora {

std::filesystem::path FileSystemHelper::PathOf(std::string_view fileName) {
  return Services::Current().dataFolder / std::filesystem::path(std::string(fileName));
}

bool FileSystemHelper::Save(std::string_view data, std::string_view fileName) {
  const std::filesystem::path path = PathOf(fileName);
  Log::Info("Data saved in:" + path.string());
  std::string error;
  if (!WriteFileAtomically(path, data, &error)) {
    Log::Error("SAVE ERROR " + path.string() + ": " + error);
    return false;
  }
  return true;
}

std::string FileSystemHelper::Read(std::string_view fileName) {
  const std::filesystem::path path = PathOf(fileName);
  Log::Info("Data read in:" + path.string());
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    // A first start has no files yet; that is not a fault.
    Log::Info("READ ERROR " + path.string() + ": no such file");
    return {};
  }
  if (!ec && !std::filesystem::is_regular_file(status)) {
    // A folder or a pipe under the name would make every later save fail; it goes aside like a damaged file.
    Log::Error("READ ERROR " + path.string() + ": not a regular file");
    SetAside(fileName);
    return {};
  }
  std::string error;
  auto text = ReadWholeFile(path, &error);
  if (!text) {
    Log::Error("READ ERROR " + path.string() + ": " + error);
    return {};
  }
  return *text;
}

void FileSystemHelper::SetAside(std::string_view fileName) {
  const std::filesystem::path path = PathOf(fileName);
  const std::filesystem::path aside = FreeAsideName(path);
  if (aside.empty()) {
    Log::Error("Could not keep the damaged file " + path.string() + ": too many damaged copies beside it");
    return;
  }
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("Could not keep the damaged file " + path.string() + ": " + ec.message());
  } else {
    Log::Info("Damaged file kept as " + aside.string());
  }
}

std::filesystem::path FileSystemHelper::FreeAsideName(const std::filesystem::path& path) {
  // An earlier damaged copy is never replaced: the first is "<name>.damaged", later ones are numbered.
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    std::filesystem::path aside = path;
    aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
  }
  return {};
}

}  // namespace lumora
