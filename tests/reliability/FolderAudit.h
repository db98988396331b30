#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumora::test {

// What a data folder holds when no game runs on it, checked the way the next start will meet it: the
// preference database through SQLite itself (a copy, so the check changes nothing), every save file
// through the game's readers and back through their writers.
struct FolderAudit {
  struct Options {
    // Also hold what the game wrote to what the game itself keeps true: no more reels than slots, no
    // negative level, no stored number that is not finite.
    bool gameWritten = true;
  };

  std::vector<std::string> problems;  // empty when the folder is sound
  int temporaries = 0;                // leftovers of saves that were cut short
  int damagedCopies = 0;              // files kept aside as damaged
  bool prefsPresent = false;
  std::map<std::string, double> prefs;           // every stored preference, ints and floats alike
  std::map<std::string, std::string> saveFiles;  // file name -> text, for every save file

  static FolderAudit Of(const std::filesystem::path& folder) { return Of(folder, Options{}); }
  static FolderAudit Of(const std::filesystem::path& folder, Options options);

  std::optional<double> Pref(const std::string& key) const;
  std::string Problems() const;
};

// The save-file kinds the game writes: InputReelSave<map>.json, KnitSystemNew.json, AdsSystem.json.
bool IsSaveFileName(const std::string& name);
// Parses `text` with the reader for `name`, round-trips what it accepts and returns the problems found.
std::vector<std::string> CheckSaveText(const std::string& name, const std::string& text, bool gameWritten);

}  // namespace lumora::test
