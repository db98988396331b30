/*
 * Holds save files in one process-wide map behind a switch. Put and Find work only while the
 * switch is on, whereas WriteOut and Clear act on the map either way.
 */
#include "engine/persistence/SimulationSaves.h"

#include <map>

#include "engine/persistence/AtomicFile.h"

namespace lumora {
namespace {

struct Held {
  bool inMemory = false;
  std::map<std::filesystem::path, std::string> files;
};

Held& held() {
  static Held h;
  return h;
}

}  // namespace

void SimulationSaves::SetInMemory(bool inMemory) {
  // Turning this off hides the held files from Find but does not drop them.
  held().inMemory = inMemory;
}

bool SimulationSaves::InMemory() {
  return held().inMemory;
}

bool SimulationSaves::Put(const std::filesystem::path& path, std::string_view data) {
  if (!held().inMemory) return false;
  // A first put creates the entry; a later one replaces its whole content.
  std::string& file = held().files[path];
  file.assign(data);
  return true;
}

const std::string* SimulationSaves::Find(const std::filesystem::path& path) {
  if (!held().inMemory) return nullptr;
  auto it = held().files.find(path);
  return it == held().files.end() ? nullptr : &it->second;
}

bool SimulationSaves::WriteOut(std::string* error) {
  bool all = true;
  for (const auto& [path, data] : held().files) {
    std::string why;
    if (WriteFileAtomically(path, data, &why)) continue;
    // Only the first failure is reported, yet the remaining files are still tried.
    if (all && error) *error = path.string() + ": " + why;
    all = false;
  }
  return all;
}

void SimulationSaves::Clear() {
  held().files.clear();
}

}  // namespace lumora
