#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Sequence.h"

namespace lumora {

class GameObject;
class InputReelGroup;
class MeshRenderer;
class ReelSlot;
class RotationFixer;
class Transform;
class VerletRope;

// One spool on the rotor and the strand from it up to the rotor's top. The two ends live under other
// parents (the slot and the rotor's top), so the reel destroys all three objects itself.
class InputReelController final : public Component {
 public:
  static constexpr float kGrowSpeed = 8.0f;
  static constexpr float kTopTipPull = 0.125f;

  MeshRenderer* MReelRenderer = nullptr;
  MeshRenderer* MRopeRenderer = nullptr;
  VerletRope* MRope = nullptr;
  Transform* TopTip = nullptr;
  Transform* BottomTip = nullptr;
  Transform* ReelMesh = nullptr;
  RotationFixer* MRotationFixer = nullptr;
  std::vector<GameObject*> ObjReels;
  int RopeLevel = 0;

  void Initialize(InputReelGroup* mGroup, ReelSlot* sitPoint, int level, bool withFx);
  void SetReelMesh(int index);
  int ActiveReelMeshIndex() const;
  void SetStretchingScaleForMultiplier(int speedMultiplier, int clickMultiplier);
  // The strand's stretching for the product of the speed and auto-click factors.
  static float StretchingScaleFor(int product);
  float StretchingScale() const { return stretchingScale_; }
  // Called every fixed step: toggles the label and writes it when it appears.
  void SetPriceText(bool state);
  // Rewrites a shown label when its value changed (an income upgrade); the group calls it every 0.25 s
  // with the income level it read, so idling reads nothing per step.
  void RefreshPriceText(int incomeLevel);
  const Material* GetMaterial() const;
  void Destroy();

 private:
  Sequence IGrow();
  void WritePrice(int incomeLevel);

  float stretchingScale_ = 1.1f;
  float shownPrice_ = -1.0f;
};

}  // namespace lumora
