/*
 * Boots the game on files a test chooses and then plays and reads it through short helpers.
 * Actions go in as driver commands such as `press`, `down` and `up`, with game time advanced
 * between them. Readings come partly from the driver's state JSON and partly straight from the
 * singletons. The helpers use those singletons without a null check, so a game has to be booted
 * first, by Start() or by the test itself.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "frame/CoinManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/KnitItem.h"
#include "knitting/KnittingSystem.h"
#include "knitting/MenuKnitting.h"
#include "support/GameFixture.h"

namespace lumora::test {

// The whole game with the knitting mode at hand. Start() boots a fresh game on an empty data folder,
// with remote values and save files written first.
class KnitFixture : public GameFixture {
 protected:
  void Start(const std::string& remoteConfig = "", const std::string& knitSave = "") {
    // The running game goes before the folder is emptied, so that none is working on the files
    // while they are deleted and rewritten.
    driver_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      std::filesystem::remove_all(entry.path());
    // An empty argument writes no file at all, so the game boots as if it had none. The files must
    // be in place before BootAndStart().
    if (!remoteConfig.empty()) WriteDataFile("remote_config.json", remoteConfig);
    if (!knitSave.empty()) WriteDataFile("KnitSystemNew.json", knitSave);
    BootAndStart();
  }

  KnittingSystem& Knitting() { return *MainLevelManager::Instance->ActiveKnittingSystem; }
  MenuKnitting& Menu() { return *MenuKnitting::Instance; }
  nlohmann::ordered_json Knit() { return State()["knit"]; }
  int Knitted() { return Knit()["knitted"].get<int>(); }
  float Rope() { return CoinManager::Instance->Rope; }
  float Money() { return CoinManager::Instance->Money; }
  // Goes through AddRope with the difference, which may be negative: from 3 to 100 adds 97, from
  // 100 to 0 adds -100.
  void SetRope(float rope) { CoinManager::Instance->AddRope(rope - CoinManager::Instance->Rope); }
  std::vector<int> Levels() { return Knitting().MItem->GetKnitItemReelIndexList(); }

  void Enter() { MainLevelManager::Instance->ToKnittingSystem(); }
  void Leave() { ASSERT_EQ(Run("press MenuKnitting.OnClick_Home")["ok"], true); }
  // A failed ASSERT in a helper leaves the helper but not the calling test, which runs on with the
  // failure recorded.
  void Press(const std::string& name) {
    const auto answer = Run("press " + name);
    ASSERT_EQ(answer["ok"], true) << name << ": " << answer.dump();
  }
  // With 0 seconds this is a tap: no game time is requested between the press and the release.
  void Hold(double seconds, const std::string& target = "MenuKnitting.Touch") {
    ASSERT_EQ(Run("down " + target)["ok"], true) << target;
    game().Advance(seconds);
    ASSERT_EQ(Run("up " + target)["ok"], true);
  }
  // Holds until the garment is full (rope permitting) and a moment longer, as a player's finger would;
  // false when it did not fill within `seconds`.
  bool KnitToFull(double seconds = 60.0) {
    if (Run("down MenuKnitting.Touch")["ok"] != true) return false;
    // Counts in frames of a sixtieth of a second, so 60 seconds allow 3600 frames. The loop ends
    // early once the garment is full.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames && !Knitting().IsFull(); ++i) game().Frame();
    game().Advance(0.2);
    Run("up MenuKnitting.Touch");
    return Knitting().IsFull();
  }
  int RootsNamed(const std::string& name) {
    int count = 0;
    // Adds 1 for a match. A root already marked for destruction is skipped, since it can still be
    // listed until it is gone.
    for (const auto& root : game().scene().roots())
      count += root->name() == name && !root->IsBeingDestroyed();
    return count;
  }
  // Tells whether the button is listed, not whether it can be pressed; that is the value stored
  // under its name.
  bool Shown(const std::string& button) { return State()["buttons"].contains(button); }
  std::string Label(const std::string& name) {
    const auto labels = State()["labels"];
    return labels.contains(name) ? labels[name].get<std::string>() : std::string("<hidden>");
  }
};

}  // namespace lumora::test
