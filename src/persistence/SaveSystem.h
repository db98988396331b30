#pragma once

#include <optional>
#include <string>

#include "persistence/SaveRecords.h"

namespace lumora {

// File names and JSON of the three kinds of save file. Saves are refused until start-up has finished,
// so the half-rebuilt state of a map never overwrites its file.
struct SaveSystem {
  static constexpr const char* kKnitFile = "KnitSystemNew.json";
  static constexpr const char* kAdsFile = "AdsSystem.json";
  static std::string RopeFileName(int levelIndex);

  static std::optional<DataRopeSystem> ReadRopeSystemInputReels(int levelIndex);
  static void SaveInputReels(int levelIndex, const DataRopeSystem& data);
  static std::optional<DataKnitSystem> ReadKnitSystem();
  static void SaveKnitSystem(const DataKnitSystem& data);
  // Always a record: a missing, empty or damaged file gives a new one with the start values.
  static DataAdsSystem ReadAdsSystem();
  static void SaveAdsSystem(const DataAdsSystem& data);

 private:
  static bool SavingAllowed();
};

}  // namespace lumora
