#pragma once

// What the HUD, upgrade, popup and tutorial tests share: the whole game through GameFixture, with short
// ways to set money and reels and to wait for something to happen.
#include <functional>
#include <string>
#include <vector>

#include "frame/CoinManager.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "rope/RopeSystemController.h"
#include "support/GameFixture.h"
#include "ui/MenuGame.h"
#include "ui/UIUpgradeItem.h"

namespace lumora::test {

class HudFixture : public GameFixture {
 protected:
  // Remote values as a JSON object text; written before the game boots.
  void BootWith(const std::string& remoteConfig) {
    WriteDataFile("remote_config.json", remoteConfig);
    BootAndStart();
  }

  RopeSystemController& Map() { return *MainLevelManager::Instance->ActiveRopeSystem; }
  MenuGame& Menu() { return *MenuGame::Instance; }
  UIUpgradeItem& Upgrade(int i) { return *Menu().UpgradeButtons.at(static_cast<size_t>(i)); }

  void SetMoney(float money) {
    CoinManager::Instance->AddCoin(money - CoinManager::Instance->Money);
    Menu().RefreshUpgrades();
  }
  void AddReels(const std::vector<int>& levels) {
    for (int level : levels) Map().AddNewInputReel(level);
    Menu().RefreshUpgrades();
  }
  void FillSlots() {
    while (Map().IsReelAddable()) Map().AddNewInputReel(0);
    Menu().RefreshUpgrades();
  }

  // Plays frame by frame until `done` holds; false when `seconds` ran out first.
  bool AdvanceUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += HeadlessGame::kFrameSeconds) {
      if (done()) return true;
      game().Frame();
    }
    return done();
  }

  // Names of the analytics events sent from `from` on.
  std::vector<std::string> EventNames(uint64_t from) {
    std::vector<std::string> names;
    for (const auto& e : game().platform().Analytics().EventsSince(from)) names.emplace_back(e.name);
    return names;
  }
  uint64_t NextEvent() { return game().platform().Analytics().Events().size(); }
  static bool Contains(const std::vector<std::string>& list, const std::string& item) {
    for (const auto& s : list)
      if (s == item) return true;
    return false;
  }
};

}  // namespace lumora::test
