#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObserverList.h"
#include "persistence/SaveRecords.h"
#include "rope/SettledRolls.h"

namespace lumora {

class CustomRoll;
class GameObject;
class IOutputReelController;
class RopeSystemController;
class Text;
class Transform;

// The large spool beside the rotor: rope winds on as rolls along lines of MaxLineCount, each new line
// 20 % larger. Selling turns them into money and rope; the unsold rolls are kept with the map's save.
// Only the last two lines' worth of rolls are objects in the scene; the rolls buried under them are kept
// as records (SettledRolls), so a reel that is never sold winds on with a bounded set of pooled objects.
class OutputReelController final : public Component {
 public:
  static constexpr float kRollWindRatio = 0.25f;
  static constexpr float kFirstRollAngle = 15.0f;
  static constexpr float kFillStepAngle = 60.0f;
  static constexpr float kRollSpacing = -0.15f;
  static constexpr float kLineScaleStep = 0.2f;
  static constexpr int kResultRopeLength = 5;
  // Idle roll objects made ready at a map load, a sale or a change of rope: more than the two lines of
  // the default ten that are ever in the scene at once, so the reel never has to make one while it winds.
  static constexpr int kReservedRolls = 32;
  // Settled-roll records made room for at the same moments: more than an hour of winding at full speed.
  static constexpr int kReservedSettledRolls = static_cast<int>(SettledRolls::kBlockRolls);
  // What the rolls on the reel would sell for now, after every change of them, for the multiplied-sell
  // offer's price.
  static inline ObserverList<float> onRollsValueChanged;

  // The rolls still in the scene, in winding order: the last two lines' worth (RollCount counts all).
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

  int RollCount() const { return static_cast<int>(settledRolls_.size() + Rolls.size()); }
  // The rolls no longer in the scene, oldest first; roll i of the reel is Rolls[i - settled count] past them.
  const SettledRolls& Settled() const { return settledRolls_; }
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
  // kReservedRolls more rolls, and the settled records for kReservedSettledRolls more. Returns the objects
  // made; nothing once the reserve is full.
  size_t ReserveGrowth();

 private:
  void FillStep();
  int LineCount() const { return MaxLineCount > 0 ? MaxLineCount : 1; }
  // Roll `index` of the whole reel, which must still be in the scene.
  CustomRoll* LiveRoll(int index) const { return Rolls[index - static_cast<int>(settledRolls_.size())]; }
  // A full roll hides the one of the line before that it winds over.
  void BuryUnder(int index);
  // Turns the oldest rolls into records while they are buried and past the reach of every fill step
  // (more than two lines from the end), and hands their objects back to the factory.
  void SettleBuriedRolls(int rollsAfter);

  SettledRolls settledRolls_;

  // The incoming rope turns about the world's up axis, the rolls about its X axis.
  AxisTurn incomingTurn_{Vec3(0.0f, 1.0f, 0.0f)};
  AxisTurn rollTurn_{Vec3(1.0f, 0.0f, 0.0f)};

  bool rollsChanged_ = false;

  // Brings the sums of the settled rolls up to date: all but the last line's worth, which no fill step
  // touches again. The rolls are still added one by one in order, so the totals are exactly what a sum
  // over every roll gives, at a cost that does not grow with the rolls.
  void SettleSums(int incomeLevel) const;

  struct SettledSums {
    size_t count = 0;  // of the whole reel, settled records first
    const void* config = nullptr;
    int incomeLevel = -1;
    float money = 0.0f;
    float length = 0.0f;
  };
  mutable SettledSums settled_;
};

}  // namespace lumora
