#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObserverList.h"
#include "persistence/SaveRecords.h"

namespace lumora {

class CustomRoll;
class GameObject;
class IOutputReelController;
class RopeSystemController;
class Text;
class Transform;

// The large spool beside the rotor: rope winds on as rolls along lines of MaxLineCount, each new line
// 20 % larger. Selling turns them into money and rope; the unsold rolls are kept with the map's save.
class OutputReelController final : public Component {
 public:
  static constexpr float kRollWindRatio = 0.25f;
  static constexpr float kFirstRollAngle = 15.0f;
  static constexpr float kFillStepAngle = 60.0f;
  static constexpr float kRollSpacing = -0.15f;
  static constexpr float kLineScaleStep = 0.2f;
  static constexpr int kResultRopeLength = 5;
  // Rolls a never-sold reel winds from a map load, a sale or a change of rope before it has to allocate:
  // a full reel of a hundred, wound from nothing after the last reel was bought, with room to spare.
  static constexpr int kReservedRolls = 128;
  // What the rolls on the reel would sell for now, after every change of them, for the multiplied-sell
  // offer's price.
  static inline ObserverList<float> onRollsValueChanged;

  std::vector<CustomRoll*> Rolls;
  Transform* IncomingRopesParent = nullptr;
  Transform* RollStartPointParent = nullptr;
  Transform* RollRotatorParent = nullptr;
  RopeSystemController* MSystem = nullptr;
  GameObject* InputRope = nullptr;
  IOutputReelController* MObserver = nullptr;
  lumora::Text* TxtCurrentMoney = nullptr;
  std::vector<GameObject*> ObjReels;
  float RotationToRoll = 0.0f;
  int MaxLineCount = 10;

  void Initialize(RopeSystemController* system);
  void SetReelMeshIndex(int index);
  int ActiveReelMeshIndex() const;
  void RefreshResultRope();
  void Rotate(float amount);

  int RollCount() const { return static_cast<int>(Rolls.size()); }
  float CalculateMoney() const;
  float CalculateLength() const;
  Vec3 GetRollsMiddleWorldPoint() const;
  float SellRolls(float multiplier);
  void ClearRolls();
  void AddRoll();
  void RefreshMoneyText();
  // The rolls for the map's save, and back: the same rolls, worth the same, after a restart.
  std::vector<DataRoll> ToSaveRecord() const;
  void FromSave(const std::vector<DataRoll>& rolls);
  // The rolls changed since they were last put in a record.
  bool RollsChanged() const { return rollsChanged_; }
  void MarkRollsSaved() { rollsChanged_ = false; }
  // Tops up the factory's idle rolls and parts of the rope wound now, and the lists they go into, for
  // kReservedRolls more rolls. Returns the objects made; nothing once the reserve is full.
  size_t ReserveGrowth();

 private:
  void FillStep();
  int LineCount() const { return MaxLineCount > 0 ? MaxLineCount : 1; }

  bool rollsChanged_ = false;

  // Brings the sums of the settled rolls up to date: all but the last line's worth, which no fill step
  // touches again. The rolls are still added one by one in order, so the totals are exactly what a sum
  // over every roll gives, at a cost that does not grow with the rolls.
  void SettleSums(int incomeLevel) const;

  struct SettledSums {
    size_t count = 0;
    const CustomRoll* last = nullptr;  // Rolls[count - 1] when they were summed
    const void* config = nullptr;
    int incomeLevel = -1;
    float money = 0.0f;
    float length = 0.0f;
  };
  mutable SettledSums settled_;
};

}  // namespace lumora
