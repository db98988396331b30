#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// Whole-file reads and writes in the data folder. Writes replace the file atomically, so a crash
// leaves the old file or the new one, never half of each.
struct FileSystemHelper {
  static std::filesystem::path PathOf(std::string_view fileName);
  // Returns false (after logging "SAVE ERROR") when the file could not be replaced.
  static bool Save(std::string_view data, std::string_view fileName);
  // The whole file, or the empty text (after logging "READ ERROR") when it cannot be read. Something
  // other than a regular file under the name (a folder, a pipe) is set aside, so that saves can go on.
  static std::string Read(std::string_view fileName);
  // Keeps a file that could not be understood as "<name>.damaged" (then "<name>.damaged-2", ...), so
  // neither the next save nor the next damaged file erases an earlier copy.
  static void SetAside(std::string_view fileName);

 private:
  static constexpr int kMaxDamagedCopies = 1000;
  // The first "<name>.damaged..." name not yet taken; empty when all are.
  static std::filesystem::path FreeAsideName(const std::filesystem::path& path);
};

}  // namespace lumora
