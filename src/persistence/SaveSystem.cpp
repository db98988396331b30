/*
 * Moves the save records between memory and their files. A save first passes the start-up check,
 * then becomes JSON text and goes to `FileSystemHelper`. A read takes empty text as no record;
 * text that cannot be turned into a record is logged and its file set aside.
 */
#include "persistence/SaveSystem.h"

#include "engine/Log.h"
#include "frame/GameManager.h"
#include "persistence/FileSystemHelper.h"

namespace lumora {
namespace {

// Builds the whole text before touching the file, so an exception from the conversion is logged
// and `Save` is not reached. The right `ToJson` overload follows from the record type.
template <class Record>
void SaveRecord(const Record& data, const std::string& fileName, const char* errorText) {
  std::string text;
  try {
    text = ToJson(data).dump();
  } catch (const std::exception& e) {
    Log::Error(std::string(errorText) + ": " + e.what());
    return;
  }
  FileSystemHelper::Save(text, fileName);
}

}  // namespace

// Each level index has its own file: 2 gives `InputReelSave2.json`.
std::string SaveSystem::RopeFileName(int levelIndex) {
  return "InputReelSave" + std::to_string(levelIndex) + ".json";
}

// Refuses both when no `GameManager` exists and when it exists but has not finished initializing.
bool SaveSystem::SavingAllowed() {
  if (GameManager::Instance && GameManager::Instance->IsSystemInitialized) return true;
  Log::Info("Save disabled SYSTEM NOT INITIALIZED");
  return false;
}

// A missing file and a damaged one both return no record; only the damaged one leaves a log line
// with the reason.
std::optional<DataRopeSystem> SaveSystem::ReadRopeSystemInputReels(int levelIndex) {
  const std::string name = RopeFileName(levelIndex);
  const std::string text = FileSystemHelper::Read(name);
  if (text.empty()) return std::nullopt;
  std::string error;
  auto data = RopeSystemFromJson(text, &error);
  if (!data) {
    Log::Error("ReadRopeSystemInputReels ERROR " + name + ": " + error);
    FileSystemHelper::SetAside(name);
  }
  return data;
}

void SaveSystem::SaveInputReels(int levelIndex, const DataRopeSystem& data) {
  if (!SavingAllowed()) return;
  SaveRecord(data, RopeFileName(levelIndex), "SaveInputReels ERROR");
}

std::optional<DataKnitSystem> SaveSystem::ReadKnitSystem() {
  const std::string text = FileSystemHelper::Read(kKnitFile);
  if (text.empty()) return std::nullopt;
  std::string error;
  auto data = KnitSystemFromJson(text, &error);
  if (!data) {
    Log::Error(std::string("ReadKnitSystem ERROR ") + kKnitFile + ": " + error);
    FileSystemHelper::SetAside(kKnitFile);
  }
  return data;
}

void SaveSystem::SaveKnitSystem(const DataKnitSystem& data) {
  if (!SavingAllowed()) return;
  SaveRecord(data, kKnitFile, "SaveKnitSystem ERROR");
}

// Unlike the other two readers, this falls back to a default record, so callers need no check for
// absence.
DataAdsSystem SaveSystem::ReadAdsSystem() {
  const std::string text = FileSystemHelper::Read(kAdsFile);
  if (text.empty()) return DataAdsSystem();
  std::string error;
  auto data = AdsSystemFromJson(text, &error);
  if (!data) {
    Log::Error(std::string("ReadAdsSystem ERROR ") + kAdsFile + ": " + error + "; starting a new record");
    FileSystemHelper::SetAside(kAdsFile);
    return DataAdsSystem();
  }
  return *data;
}

void SaveSystem::SaveAdsSystem(const DataAdsSystem& data) {
  if (!SavingAllowed()) return;
  SaveRecord(data, kAdsFile, "SaveAdsSystem ERROR");
}

}  // namespace lumora
