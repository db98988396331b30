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
  if (!std::filesystem::exists(path, ec)) {
    // A first start has no files yet; that is not a fault.
    Log::Info("READ ERROR " + path.string() + ": no such file");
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
  std::filesystem::path aside = path;
  aside += ".damaged";
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("Could not keep the damaged file " + path.string() + ": " + ec.message());
  } else {
    Log::Info("Damaged file kept as " + aside.string());
  }
}

}  // namespace lumora
