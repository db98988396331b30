// A full map for the benchmarks: twelve reels on the ring and a hundred rolls on the output reel, reached
// by playing (presses and taps through the driver) on a configuration where reels cost nothing.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "driver/Driver.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "rope/InputReelGroup.h"
#include "rope/RopeSystemController.h"

namespace lumora::bench {

// A save of map 0 whose twelve slots all hold a reel, one of each level: a full ring from the first
// frame, for benchmarks that start a game on it rather than play up to it.
inline void WriteFullRingSave(const std::filesystem::path& dir) {
  std::string reels;
  for (int level = 0; level < 12; ++level)
    reels += std::string(level ? "," : "") + "{\"ReelLevel\":" + std::to_string(level) + "}";
  std::ofstream(dir / "InputReelSave0.json")
      << "{\"InputReelGroups\":[{\"Index\":0,\"ReelMeshIndex\":0,\"SlotCount\":12,\"InputReels\":[" << reels
      << "]}]}";
}

class FullMap {
 public:
  static constexpr int kReels = 12;
  static constexpr int kRolls = 100;

  // `rolls` 0 stops once the reels are bought, for a ring that starts winding from nothing; `hold` turns
  // on the remote switch under which a held screen keeps the rotor at full speed.
  // `map` picks the map (1 and 3 carry walkers along a path instead of a spinning rotor).
  explicit FullMap(int rolls = kRolls, bool hold = false, int map = 0) : rollsWanted_(rolls) {
    const char* base = std::getenv("LUMORA_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/lumora-fullmap-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    // Free reels, and no offers or prompts covering the play area while the rolls wind up.
    std::ofstream(folder_ / "remote_config.json")
        << R"({"BaseAddRopePrice": 0, "IncrementalAddRopePrice": 0, "ShowPopup": false,)"
        << R"( "RateUsPopupAsTime": 1000000, "IsHoldEnable": )" << (hold ? "true" : "false") << "}";
    HeadlessGame::Options options;
    options.dataFolder = folder_;
    options.logToStderr = false;
    driver_ = std::make_unique<Driver>(options);
    driver_->Execute("advance 1");
    if (map != 0) {
      PrefUtility::SetCurrentRopeSystem(map);
      driver_->Execute("restart");
      driver_->Execute("advance 1");
    }
    for (int i = 0; i < kReels; ++i) {
      driver_->Execute("press MenuGame.UpgradeButtons[0].OnClick");
      driver_->Execute("advance 0.1");
    }
    // Tapping keeps the rotor at full speed, so the rolls wind in minutes of game time, not hours.
    for (int guard = 0; guard < 40000 && Rolls() < rollsWanted_; ++guard) {
      driver_->Execute("down MenuGame.Touch");
      driver_->Execute("up MenuGame.Touch");
      driver_->Execute("advance 0.25");
    }
  }
  ~FullMap() {
    driver_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  FullMap(const FullMap&) = delete;
  FullMap& operator=(const FullMap&) = delete;

  bool Ready() const { return driver_ && Reels() == kReels && Rolls() >= rollsWanted_; }
  std::string Why() const {
    return "full map not reached: " + std::to_string(Reels()) + " reels, " + std::to_string(Rolls()) +
           " rolls";
  }

  HeadlessGame& game() { return driver_->game(); }
  Driver& driver() { return *driver_; }
  static RopeSystemController* Map() {
    return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
  }
  static InputReelGroup* Ring() { return Map() ? Map()->MInputReelGroup : nullptr; }
  static int Reels() { return Map() ? Map()->RopesCount() : 0; }
  static int Rolls() { return Map() ? Map()->RollCount() : 0; }
  static int MapIndex() { return Map() ? Map()->Index() : -1; }

 private:
  int rollsWanted_ = kRolls;
  std::filesystem::path folder_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace lumora::bench
