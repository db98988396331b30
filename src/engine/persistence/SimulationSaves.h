#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// Simulation only: the balance simulator keeps the game's save files in memory instead of replacing them
// on disk at every change (a run rewrites them hundreds of times an hour and throws its folder away).
// Saves and reads go through it while it is on, so the game sees exactly the bytes it wrote, across
// restarts of the game in the same process; `WriteOut` puts the files on disk for a run that keeps its
// data. The game, the window clients and the driver never turn it on.
class SimulationSaves {
 public:
  static void SetInMemory(bool inMemory);
  static bool InMemory();
  // Both only while InMemory(); Put answers false otherwise, and Find nullptr for a file never put.
  static bool Put(const std::filesystem::path& path, std::string_view data);
  static const std::string* Find(const std::filesystem::path& path);
  // Writes every file held to its path atomically; true when all landed (the first failure in `*error`).
  static bool WriteOut(std::string* error);
  // Forgets every file held.
  static void Clear();
};

}  // namespace lumora
