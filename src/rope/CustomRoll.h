#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "persistence/SaveRecords.h"
#include "rope/FactoryRope.h"

namespace lumora {

class CustomRollPart;
class RopeSystemController;
class Transform;

// A ring of six parts on the output reel. The first roll of a line winds the current rope; each later
// roll copies, one part per fill step, the oldest part of the roll before it.
class CustomRoll final : public Component {
 public:
  static constexpr int kPartCount = 6;
  static constexpr float kPartAngle = -60.0f;
  static constexpr float kFirstPartAngle = -230.0f;

  RopeSystemController* MSystem = nullptr;
  std::vector<CustomRollPart*> Parts;
  CustomRoll* PreviousRoll = nullptr;
  Transform* RollPartsParent = nullptr;
  GameObject* Core = nullptr;  // the cardboard tube the ring winds on
  int ActiveIndex = 0;

  bool IsFilled() const { return isFilled_; }
  float FillPropotion() const { return FillPropotion(static_cast<int>(Parts.size())); }
  static float FillPropotion(int partCount) { return static_cast<float>(partCount) / kPartCount; }

  void Initialize(RopeSystemController* system, CustomRoll* previousRoll);
  void AddFill();
  float GetPriceValue() const;
  float GetPriceValue(int incomeLevel) const;
  float GetLength() const { return FillPropotion(); }
  FactoryRope::eRope GetLastRollType() const;
  const std::vector<const Material*>& GetLastRollMaterials() const;
  std::vector<FactoryRope::eRope> GetRollTypes() const;
  // Hands every part to the factory's idle list and starts over empty, for a roll that is sold.
  void ReleaseParts(FactoryRope& factory);
  // The roll as saved: its parts wound again from the saved strands, in their places on the ring.
  void Restore(const DataRoll& saved);
  DataRoll ToSaveRecord() const;
  // Room for a full ring, so winding this roll allocates nothing.
  void ReserveParts();
  // A roll inside a full roll of the next line cannot be seen: its core and parts stay but are not drawn.
  // (A full ring hides its own core, which is drawn only while the ring is open.)
  void SetBuried(bool buried);
  bool IsBuried() const { return buried_; }

 private:
  const CustomRollPart* LastPart() const;
  void ShowCore();

  bool isFilled_ = false;
  bool buried_ = false;
  // The sum of the parts for one income level, made again when a part changes.
  mutable const void* valuedWith_ = nullptr;  // the configuration the gains came from
  mutable int valuedAtIncome_ = -1;
  mutable float value_ = 0.0f;
};

}  // namespace lumora
