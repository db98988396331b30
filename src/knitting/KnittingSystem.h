#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObserverList.h"
#include "engine/Sequence.h"
#include "persistence/SaveRecords.h"

namespace lumora {

class Animator;
class GameObject;
class KnitItem;
class KnittingReel;
class MeshRenderer;
class Transform;

// The knitting mode: while a finger stays down, spends rope stitch by stitch on the current garment in
// the colour of the reel in use; a full garment can be sold, which starts the same garment again.
class KnittingSystem final : public Component {
 public:
  static constexpr float kFullFill = 0.999f;
  static constexpr double kRopeUsedTextPeriod = 0.25;
  static constexpr float kRayLength = 1000.0f;
  static constexpr float kUndoEffectScale = 0.125f;
  static constexpr float kDefaultKnitSpeed = 15.0f;
  static constexpr int kDefaultItemSize = 50;
  // A garment was sold: the rope map's upgrade buttons show the new money.
  static inline ObserverList<> onGarmentSold;
  // A stitch spent rope, at most once every kRopeUsedTextPeriod: the totals bar floats a "-1" at the rope.
  static inline ObserverList<> onRopeSpent;

  void Initialize();
  void Activate();
  void Deactivate();
  void Refresh();
  void SetItem(int itemIndex);
  int GetItemSize() const;
  // touchPos: the touch in screen pixels, z = 0.
  void StartKnitting(Vec3 touchPos);
  void StartKnitting(int reelIndex);
  void StopKnitting();
  void Undo();
  void Sell(float multiplier);
  float CalculateMoney() const;

  bool IsActive() const { return isActive_; }
  bool IsFull() const;
  float Fill() const;

  KnitItem* MItem = nullptr;
  Transform* KnitItemPosition = nullptr;
  GameObject* ObjTutorialArrow = nullptr;
  Transform* MNeedle = nullptr;
  Animator* MNeedleAnimator = nullptr;
  Transform* MInputRopeTop = nullptr;
  Transform* MInputRopelBottom = nullptr;
  MeshRenderer* MInputReelRopeRenderer = nullptr;
  std::vector<KnittingReel*> KnittingReels;
  bool IsKnitting = false;
  int LastReelIndex = 0;
  int ActiveItemIndex = 0;
  float KnitPrice = 1.0f;
  std::optional<DataKnitSystem> saveData;
  bool IsItemFinished = false;
  KnittingReel* SelectedKnittingReel = nullptr;
  // The first stitch of a session shows its text at once.
  double LastFxTime = -1.0;

 private:
  void SaveCurrent();
  void DestroyCurrentItem();
  void CreateNewItem(int index, int currentKnitIndex, const std::vector<int>& reelIndexes);
  void RefreshNeedlePos();
  void RefreshUI();
  void Knit(int reelIndex);
  void SelectKnitReel(KnittingReel* reel);
  void StopKnittingSub();
  void OnRopeFinished();
  void OnKnitItemFinished();
  Sequence IKnitting(int reelIndex);
  void StartKnittingSequence(int reelIndex);

  KnittingReel* ReelAt(int index) const;
  KnittingReel* ReelUnderTouch(Vec3 touchPos, bool* hitSomething) const;
  float KnitSpeed() const;
  bool HasRopeFor(float cost) const;
  void SetNeedleShown(bool shown);
  void SetRopePieceShown(bool shown);
  void SetNeedleAnimating(bool animating);

  SequenceId knittingSequence_ = 0;
  bool isActive_ = false;
};

}  // namespace lumora
