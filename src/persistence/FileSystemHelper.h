#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// Whole-file reads and writes in the data folder. Writes replace the file atomically, so a crash
// leaves the old file or the new one, never half of each.
struct FileSystemHelper {
  static std::filesystem::path PathOf(std::string_view fileName);
  // Returns false (after logging "SAVE ERROR", once until the file is written again) when the file could
  // not be replaced; the text is then kept and written later, and reads answer it meanwhile.
  static bool Save(std::string_view data, std::string_view fileName);
  // The whole file, or the empty text when there is none or it cannot be used. A file that is there but
  // cannot be used (empty, too large, unreadable, a link, a folder or a pipe under the name) is logged
  // ("READ ERROR") and set aside, so that the next save neither fails on it nor erases it.
  static std::string Read(std::string_view fileName);
  // Read without the repair: the text, and in `*problem` why a file that is there cannot be used.
  static std::string Peek(std::string_view fileName, std::string* problem);
  // Keeps a file that could not be used as "<name>.damaged-<n>" (see DamagedFiles.h), with a log line.
  static void SetAside(std::string_view fileName);
};

}  // namespace lumora
