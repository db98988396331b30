/*
 * Winds a ring of parts one fill step at a time and keeps track of the ring's worth, its saved
 * form and what of it is drawn. Each fill asks the factory for a part like the oldest one of the
 * previous roll, or for one of the system's current strands when there is no previous roll.
 * ActiveIndex modulo the ring size names the oldest place, which the next fill overwrites once the
 * ring is full. Initialize sets these sources and winds the first part, so it comes before other
 * fills.
 */
#include "rope/CustomRoll.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "frame/GameConfigManager.h"
#include "persistence/PrefUtility.h"
#include "rope/CustomRollPart.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

const std::vector<const Material*>& NoMaterials() {
  static const std::vector<const Material*> none;
  return none;
}

}  // namespace

void CustomRoll::Initialize(RopeSystemController* system, CustomRoll* previousRoll) {
  MSystem = system;
  PreviousRoll = previousRoll;
  ReserveParts();
  AddFill();
}

void CustomRoll::ReserveParts() {
  Parts.reserve(kPartCount);
  // A full roll holds its new part for a moment beside the one it replaces.
  if (RollPartsParent) RollPartsParent->gameObject().ReserveChildren(kPartCount + 1);
}

void CustomRoll::SetBuried(bool buried) {
  if (buried_ == buried) return;
  buried_ = buried;
  // The core and the parts; the roll itself stays active, so its own logic goes on as before.
  for (const auto& child : gameObject().children()) child->SetActive(!buried);
  // The loop may have switched the core on under a full ring, so the core's own rule is applied
  // last.
  ShowCore();
}

void CustomRoll::ShowCore() {
  // The six parts close over the core: drawn under a full ring it is only pixels the rasteriser fills
  // and then paints over.
  if (Core) Core->SetActive(!buried_ && !isFilled_);
}

void CustomRoll::AddFill() {
  FactoryRope* factory = FactoryRope::Instance;
  if (!factory) return;
  // Place 0 lies at -230 degrees and place 1 at -290; ActiveIndex 6 gives -590, a whole turn past
  // place 0, so a replacement lands where the old part was.
  const float angle = kPartAngle * static_cast<float>(ActiveIndex) + kFirstPartAngle;
  const Quat rotation = AngleAxis(angle, Vec3(1.0f, 0.0f, 0.0f));
  Transform* parent = RollPartsParent ? RollPartsParent : &transform();
  CustomRollPart* part = nullptr;
  if (PreviousRoll) {
    part = factory->RollPart(PreviousRoll->GetLastRollMaterials(), PreviousRoll->GetLastRollType(), parent,
                             rotation);
  } else if (MSystem) {
    thread_local std::vector<const Material*> current;
    MSystem->GetCurrentMaterials(current);
    part = factory->RollPart(current, static_cast<FactoryRope::eRope>(MSystem->CurrentRopeType()), parent,
                             rotation);
  }
  // A failed part leaves the ring and ActiveIndex unchanged, so the next fill tries the same place
  // again.
  if (!part) return;
  valuedAtIncome_ = -1;
  if (static_cast<int>(Parts.size()) < kPartCount) {
    Parts.push_back(part);
  } else {
    // The new part is obtained before the old one is released, so it cannot be that same part
    // taken back from the idle list.
    CustomRollPart*& slot = Parts[ActiveIndex % kPartCount];
    factory->ReleaseRollPart(slot);
    slot = part;
  }
  ++ActiveIndex;
  if (static_cast<int>(Parts.size()) == kPartCount && !isFilled_) {
    isFilled_ = true;
    ShowCore();
  }
}

float CustomRoll::GetPriceValue() const {
  return GetPriceValue(PrefUtility::GetIncomeLevel());
}

float CustomRoll::GetPriceValue(int incomeLevel) const {
  const void* config = GameConfigManager::Instance;
  // The sum holds for one configuration and one income level, and a change of parts resets the
  // level to -1. Without a configuration the parts are asked again and each gives 0.
  if (config && valuedWith_ == config && valuedAtIncome_ == incomeLevel) return value_;
  float value = 0.0f;
  for (const CustomRollPart* p : Parts) value += p->GetMoneyValue(incomeLevel);
  valuedWith_ = config;
  valuedAtIncome_ = incomeLevel;
  value_ = value;
  return value;
}

const CustomRollPart* CustomRoll::LastPart() const {
  if (Parts.empty()) return nullptr;
  // While the ring fills, ActiveIndex equals the size and this gives place 0, the first one wound.
  // In a full ring ActiveIndex 8 gives place 2, since places 0 and 1 were replaced last.
  return Parts[ActiveIndex % Parts.size()];
}

FactoryRope::eRope CustomRoll::GetLastRollType() const {
  const CustomRollPart* p = LastPart();
  return p ? p->RopeType : FactoryRope::eRope::SINGLE;
}

const std::vector<const Material*>& CustomRoll::GetLastRollMaterials() const {
  const CustomRollPart* p = LastPart();
  return p ? p->GetMaterials() : NoMaterials();
}

void CustomRoll::ReleaseParts(FactoryRope& factory) {
  // Must come before reuse: SetBuried is what switches the children back on, and a roll left
  // buried would start its next life hidden.
  SetBuried(false);
  for (CustomRollPart* part : Parts) factory.ReleaseRollPart(part);
  Parts.clear();
  valuedAtIncome_ = -1;
  PreviousRoll = nullptr;
  ActiveIndex = 0;
  isFilled_ = false;
  ShowCore();
}

void CustomRoll::Restore(const DataRoll& saved) {
  FactoryRope* factory = FactoryRope::Instance;
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!factory || !config) return;
  // ReleaseParts clears this link, which the restored roll still needs for its next fills.
  CustomRoll* previous = PreviousRoll;
  ReleaseParts(*factory);
  PreviousRoll = previous;
  Transform* parent = RollPartsParent ? RollPartsParent : &transform();
  const int lastType = static_cast<int>(FactoryRope::eRope::TWELWETH);
  std::vector<const Material*> materials;
  for (const DataRollPart& savedPart : saved.Parts) {
    if (static_cast<int>(Parts.size()) == kPartCount) break;
    materials.clear();
    for (const int level : savedPart.RopeLevels)
      materials.push_back(config->GetRopeReelLevelElement(level).RopeMaterial);
    // A part's angle depends only on its place on the ring: six steps make a whole turn.
    const float angle = kPartAngle * static_cast<float>(Parts.size()) + kFirstPartAngle;
    const auto type = static_cast<FactoryRope::eRope>(std::clamp(savedPart.RopeType, 0, lastType));
    if (CustomRollPart* part =
            factory->RollPart(materials, type, parent, AngleAxis(angle, Vec3(1.0f, 0.0f, 0.0f))))
      Parts.push_back(part);
  }
  // Six parts with a saved index of 9 keep 9, so place 3 is replaced next; a saved 4 becomes 6, so
  // place 0 is.
  const int count = static_cast<int>(Parts.size());
  // While a roll fills, its next step goes to the next free place; a full one goes on replacing its oldest.
  ActiveIndex = count < kPartCount ? count : std::max(saved.ActiveIndex, kPartCount);
  isFilled_ = count == kPartCount;
  valuedAtIncome_ = -1;
  ShowCore();
}

// Parts are saved in ring order, not by age; ActiveIndex is what tells Restore which one is
// oldest.
DataRoll CustomRoll::ToSaveRecord() const {
  DataRoll saved;
  saved.ActiveIndex = ActiveIndex;
  saved.Parts.reserve(Parts.size());
  for (const CustomRollPart* part : Parts)
    saved.Parts.push_back(CustomRollPart::ToSaveRecord(part->RopeType, part->GetMaterials()));
  return saved;
}

std::vector<FactoryRope::eRope> CustomRoll::GetRollTypes() const {
  std::vector<FactoryRope::eRope> types;
  types.reserve(Parts.size());
  for (const CustomRollPart* p : Parts) types.push_back(p->RopeType);
  return types;
}

}  // namespace lumora
