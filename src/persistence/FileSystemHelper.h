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
  // The whole file, or the empty text (after logging "READ ERROR") when it cannot be read.
  static std::string Read(std::string_view fileName);
  // Keeps a copy of a file that could not be understood, so the next save does not erase the only copy.
  static void SetAside(std::string_view fileName);
};

}  // namespace lumora
