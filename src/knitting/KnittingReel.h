#pragma once

#include "engine/Component.h"

namespace lumora {

class GameObject;
class MeshRenderer;
class Transform;

// One reel of rope beside the garment; its index is the rope level whose material it shows.
class KnittingReel final : public Component {
 public:
  static constexpr float kTurnPerStitch = 10.0f;

  void Initialize(int reelIndex);
  // Locked while the current map holds no reel of this level or higher.
  void Refresh(int currentMaxRopeLevel);
  void SetSelectedState(bool state);
  void Rotate();
  bool IsLocked() const;

  MeshRenderer* MReelRenderer = nullptr;
  Transform* MRotator = nullptr;
  int ReelIndex = 0;
  GameObject* ObjLocked = nullptr;
  GameObject* ObjSelected = nullptr;
};

}  // namespace lumora
