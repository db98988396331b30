#include "persistence/FileSystemHelper.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/persistence/DamagedFiles.h"
#include "engine/persistence/PendingSaves.h"
#include "engine/persistence/SimulationSaves.h"
#include "engine/services/Services.h"

namespace lumora {

std::filesystem::path FileSystemHelper::PathOf(std::string_view fileName) {
  return Services::Current().dataFolder / std::filesystem::path(std::string(fileName));
}

bool FileSystemHelper::Save(std::string_view data, std::string_view fileName) {
  const std::filesystem::path path = PathOf(fileName);
  Log::Info("Data saved in:" + path.string());
  if (SimulationSaves::Put(path, data)) return true;
  std::string error;
  PendingSaves* pending = Services::Current().pendingSaves;
  if (!pending) {
    if (WriteFileAtomically(path, data, &error)) return true;
    Log::Error("SAVE ERROR " + path.string() + ": " + error);
    return false;
  }
  bool newlyKept = false;
  if (pending->Save(path, std::string(data), &error, &newlyKept)) return true;
  // Said once per file until it is written again, not at every change.
  if (newlyKept)
    Log::Error("SAVE ERROR " + path.string() + ": " + error +
               "; the save is kept in memory and written as soon as the disk takes it");
  return false;
}

std::string FileSystemHelper::Read(std::string_view fileName) {
  std::string problem;
  std::string text = Peek(fileName, &problem);
  if (!problem.empty()) {
    // The next save would replace it, and with it the only evidence of what went wrong.
    Log::Error("READ ERROR " + PathOf(fileName).string() + ": " + problem);
    SetAside(fileName);
  }
  return text;
}

std::string FileSystemHelper::Peek(std::string_view fileName, std::string* problem) {
  const std::filesystem::path path = PathOf(fileName);
  Log::Info("Data read in:" + path.string());
  if (const std::string* held = SimulationSaves::Find(path)) {
    if (held->empty() && problem) *problem = "the file is empty";
    return *held;
  }
  // A save the disk has not taken yet is what the game last wrote.
  if (const PendingSaves* pending = Services::Current().pendingSaves)
    if (const std::string* kept = pending->Kept(path)) return *kept;
  std::string error;
  auto text = ReadWholeFile(path, &error);
  if (!text) {
    // A first start has no files yet; that is not a fault.
    if (error == kReadFileMissing) {
      Log::Info("READ ERROR " + path.string() + ": no such file");
    } else if (problem) {
      *problem = error;
    }
    return {};
  }
  if (text->empty() && problem) *problem = "the file is empty";
  return std::move(*text);
}

void FileSystemHelper::SetAside(std::string_view fileName) {
  SetAsideDamaged(PathOf(fileName), "Damaged file");
}

}  // namespace lumora
