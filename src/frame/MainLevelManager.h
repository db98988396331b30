#pragma once

#include <vector>

#include "engine/Component.h"

namespace lumora {

class GameObject;
class RopeSystemController;
class KnittingSystem;

// Owns the maps and the one knitting system: finds them, picks the current map from the stored index,
// starts it, and switches between the rope mode and the knitting mode.
class MainLevelManager final : public Component {
 public:
  enum class eSystem { ROPE = 0, KNITTING = 1 };
  static inline MainLevelManager* Instance = nullptr;

  MainLevelManager() { Instance = this; }
  void OnDestroy() override;

  void Initialize();
  void StartCurrentSystem();
  void StartSystem(RopeSystemController* system);
  void ToKnittingSystem();
  void ToRopeSystem();

  eSystem ActiveSystem() const { return activeSystem_; }
  int RopeSystemCount() const { return static_cast<int>(RopeSystems.size()); }
  // The started map's index, or -1 before one starts.
  int ActiveRopeSystemIndex() const;

  GameObject* LevelsParent = nullptr;
  std::vector<RopeSystemController*> RopeSystems;
  KnittingSystem* ActiveKnittingSystem = nullptr;
  RopeSystemController* ActiveRopeSystem = nullptr;

 private:
  eSystem activeSystem_ = eSystem::ROPE;
};

}  // namespace lumora
