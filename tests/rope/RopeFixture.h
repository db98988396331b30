#pragma once

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/RopeMaterials.h"
#include "engine/Transform.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "rope/InputReelController.h"
#include "rope/InputReelGroup.h"
#include "rope/OutputReelController.h"
#include "rope/ReelSlot.h"
#include "rope/RopeSystemController.h"
#include "support/GameFixture.h"

namespace lumora::test {

// The whole game with the current map at hand. Start() boots a fresh game on an empty data folder, so a
// test may start several in turn; remote values go in first.
class RopeFixture : public GameFixture {
 protected:
  void Start(const std::string& remoteConfig = "") {
    driver_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      std::filesystem::remove_all(entry.path());
    if (!remoteConfig.empty()) WriteDataFile("remote_config.json", remoteConfig);
    BootAndStart();
  }

  // Leaves as a player would and plays until the map has started again.
  void Restart() {
    Run("restart");
    game().Advance(0.1);
  }
  // Restarts on map `index`: the stored map index picks the current map at start-up.
  void SwitchToMap(int index) {
    PrefUtility::SetCurrentRopeSystem(index);
    Restart();
  }

  RopeSystemController& Map() { return *MainLevelManager::Instance->ActiveRopeSystem; }
  InputReelGroup& Group() { return *Map().MInputReelGroup; }
  OutputReelController& Output() { return *Map().MOutputReelController; }
  const GameConfigManager& Config() { return *GameConfigManager::Instance; }
  // The special rope's level from the content, so cases can name it before a game runs.
  static int Special() { return static_cast<int>(RopeMaterials::Levels().size()) + 1; }

  void AddReels(const std::vector<int>& levels) {
    for (int level : levels) Map().AddNewInputReel(level);
  }
  std::vector<int> Reels() { return State()["reels"].get<std::vector<int>>(); }

  // Heading of a transform's forward about the vertical, degrees: free of how Euler angles split a turn.
  static float Yaw(const Transform& t) {
    const Vec3 forward = t.rotation() * Vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
  }
  // How far the map turns the ring of slots about the vertical (0 when the slots sit on the group itself).
  float RingYaw() {
    const Transform* ring =
        Group().ReelSlots.empty() ? nullptr : Group().ReelSlots.front()->transform().parent();
    return ring ? Yaw(*ring) - Yaw(Group().transform()) : 0.0f;
  }
  // Ring angle of each reel's spool, degrees in [0, 360), measured on the ring itself.
  std::vector<float> ReelAngles() {
    std::vector<float> angles;
    for (const InputReelController* reel : Group().Ropes) {
      const Vec3 p = reel->BottomTip->position() - Group().transform().position();
      float a = std::fmod(glm::degrees(std::atan2(p.x, p.z)) - RingYaw() + 720.0f, 360.0f);
      if (a > 359.95f) a -= 360.0f;
      angles.push_back(std::round(a * 10.0f) / 10.0f);
    }
    return angles;
  }

  // Frames until the condition holds; false when it did not within `seconds`.
  bool FramesUntil(const std::function<bool()>& condition, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0) + 1;
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      game().Frame();
    }
    return condition();
  }

  // Stops the rotor's own turning so a test can turn the output reel by hand.
  void HoldRotor() { Map().IsEnabled = false; }
};

}  // namespace lumora::test
