#include "engine/persistence/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> AbsoluteEnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// The folder the settings point at, before it is created; empty with an error line when there is none.
fs::path ChooseFolder(const std::optional<std::string>& overrideFolder) {
  if (overrideFolder) {
    if (overrideFolder->empty()) Log::Error("data folder: --data-dir needs a folder");
    return fs::path(*overrideFolder);
  }
  if (auto xdg = AbsoluteEnvironmentPath("XDG_DATA_HOME")) return *xdg / "lumora";
  if (auto home = AbsoluteEnvironmentPath("HOME")) return *home / ".local" / "share" / "lumora";
  Log::Error("data folder: neither XDG_DATA_HOME nor HOME is an absolute path; pass --data-dir DIR");
  return {};
}

}  // namespace

fs::path ResolveDataFolder(std::optional<std::string> overrideFolder) {
  fs::path folder = ChooseFolder(overrideFolder);
  if (folder.empty()) return {};

  std::error_code ec;
  // Absolute, so that a later change of working folder cannot move the game's files.
  fs::path absolute = fs::absolute(folder, ec).lexically_normal();
  if (ec) {
    Log::Error("data folder: cannot resolve " + folder.string() + ": " + ec.message());
    return {};
  }
  // "dir/" normalises with an empty last part; the folder itself is wanted.
  folder = absolute.has_filename() ? absolute : absolute.parent_path();
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("data folder: cannot create " + folder.string() + ": " + ec.message());
    return {};
  }
  if (!fs::is_directory(folder, ec)) {
    Log::Error("data folder: " + folder.string() + " exists but is not a folder");
    return {};
  }
  return folder;
}

}  // namespace lumora
