#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "persistence/SaveRecords.h"
#include "rope/FactoryRope.h"
#include "rope/MergeRule.h"

namespace lumora {

class BaseMoveStrategy;
class GameObject;
class IInputReelGroup;
class InputReelController;
class MoneyPoint;
class ReelSlot;
class RopeSystemController;
class Text;
class Transform;

// The rotor of one map: the ring of slots and the reels in them, merging, the half-turn payment through
// the money point, and the income-per-second label. Every change of reels or slots rebuilds all reel
// objects in ring order.
class InputReelGroup final : public Component {
 public:
  static constexpr int kMaxActiveSlots = 12;
  static constexpr int kResultRopeLength = 5;
  static constexpr float kPaymentAngle = 180.0f;
  static constexpr double kPerSecPeriod = 0.25;
  static constexpr float kMergeMoveSpeed = 7.5f;
  static constexpr float kMergeShrinkSpeed = 4.0f;
  static constexpr float kMergeSpinSpeed = 1000.0f;
  static constexpr float kMergeArrivalDistance = 0.1f;

  // Money per second at the rotor's steady speed, as the HUD's rate label shows it.
  float IncomePerSecond();

  Transform* ResultRopesParent = nullptr;
  Transform* TopRotatorParent = nullptr;
  BaseMoveStrategy* MoveStrategy = nullptr;
  std::vector<ReelSlot*> ReelSlots;
  GameObject* OutputRope = nullptr;
  RopeSystemController* MSystem = nullptr;
  lumora::MoneyPoint* MoneyPoint = nullptr;
  IInputReelGroup* MObserver = nullptr;
  // Ring order: reel i sits at ring position i.
  std::vector<InputReelController*> Ropes;
  lumora::Text* TxtPerSec = nullptr;
  GameObject* ObjPerSec = nullptr;
  FactoryRope::eRope CurrentRopeType = FactoryRope::eRope::SINGLE;
  float MoneyTotalRotate = 0.0f;
  int InputReelCount = 0;
  bool IsMerging = false;
  int CountToMerge = 2;
  int Index = 0;
  int SpeedMultiplier = 1;
  int AutoClickMultiplier = 0;
  int ReelMeshIndex = 0;

  void OnEnable() override;
  void OnDisable() override;

  void Initialize(RopeSystemController* system, int index);
  void FromSave(const DataInputReelGroup& record);
  // The save record of this group: index, skin, reel levels in ring order (a running merge as finished),
  // active slots.
  DataRopeSystem ToSaveRecord() const;

  bool AddInputReel(bool withFx, int level);
  bool RemoveInputReel(int levelToRemove);
  bool AddReelSlot(int multiplier);
  bool RemoveReelSlot();
  void SetSlotCount(int count);
  void RegenarateAll();

  bool IsReelAddable() const;
  bool IsMergable() const;
  std::vector<InputReelController*> GetMergable(int mergableCount) const;
  // False when refused (a merge running, nothing to merge); mergedCb(new level) when it completes.
  bool MergeInputReel(std::function<void(int)> mergedCb);
  // Ends a running merge at once, as if its reels had arrived; the ring is about to change under it.
  void CompleteMerge();

  std::vector<const Material*> GetCurrentMaterials() const;
  // Into a buffer the caller keeps, so the winding does not allocate.
  void GetCurrentMaterials(std::vector<const Material*>& out) const;
  std::vector<int> GetCurrentRopeLevels() const;
  // The same levels into a buffer the caller keeps, for the per-beat paths that must not allocate.
  void GetCurrentRopeLevels(std::vector<int>& out) const;
  void Rotate(float amount);

  void SetReelMeshIndex(int index);
  int ActiveReelMeshIndex() const;
  void SetStretchingScaleForSpeedMultiplier(int multiplier);
  void SetStretchingScaleForAutoclickMultiplier(int multiplier);
  void RefreshResultRope();
  void ClearFill();
  // The free slot whose local position is nearest the ring direction at targetAngle degrees, marked filled.
  ReelSlot* GetClosestLocalAngle(float targetAngle, bool includeInactive);

  int ReelSlotsActiveCount() const;
  int ReelSlotsTotalCount() const { return static_cast<int>(ReelSlots.size()); }

 private:
  Sequence IPerSec();
  Sequence IMerge(bool resume);
  void FinishMerge();
  // The ring as the running merge leaves it: the reels it does not take, then the merged reel.
  std::vector<int> MergedLevels() const;
  // Destroys every reel and creates `levels` in ring order, the one at fxIndex with its growing effect.
  void LayOut(const std::vector<int>& levels, int fxIndex);
  void DestroyAllReels();
  std::vector<int> NotedLevels() const;
  bool IsOrdinary(int level) const;
  MergeChoice ChooseMerge() const;
  std::vector<InputReelController*> Taken(MergeChoice choice) const;
  void Pay();

  SequenceId mergeSequence_ = 0;
  std::vector<InputReelController*> merging_;
  int mergeNewLevel_ = 0;
  std::function<void(int)> mergedCb_;
  // The merge sequence was cut by a disable; it completes when the group is enabled again.
  bool mergeInterrupted_ = false;
  std::vector<int> levelScratch_;
  // The ring's parents turn about their up axes by the same step.
  AxisTurn ringTurn_{Vec3(0.0f, 1.0f, 0.0f)};
  mutable std::vector<int> mergeScratch_;
  // Whether the reels' price labels were last set for an idling rotor (1) or a turning one (0); the ring
  // changed since when unset.
  static constexpr int kPriceLabelsUnset = -1;
  int priceLabelsIdle_ = kPriceLabelsUnset;
};

}  // namespace lumora
