/*
 * Packs rolls into plain records, with the strand materials of their parts laid end to end in one
 * shared array. Add copies what it needs from the live roll; pricing and saving later view each
 * part's strands as a span over that array, so such a span must not be kept across Add, Reserve or
 * Clear.
 */
#include "rope/SettledRolls.h"

#include "frame/GameConfigManager.h"
#include "rope/CustomRoll.h"
#include "rope/CustomRollPart.h"

namespace lumora {

// Both go together, since the records index into strands_; the vectors keep their capacity for
// later rolls.
void SettledRolls::Clear() {
  rolls_.clear();
  strands_.clear();
}

void SettledRolls::Reserve(size_t rolls, size_t strandsPerPart) {
  rolls_.reserve(rolls_.size() + rolls);
  strands_.reserve(strands_.size() + rolls * CustomRoll::kPartCount * strandsPerPart);
}

void SettledRolls::Add(const CustomRoll& roll, const Vec3& localPosition) {
  // Steady play that outruns the reserve grows by a whole block, not by doubling at every turn.
  if (rolls_.size() == rolls_.capacity()) rolls_.reserve(rolls_.size() + kBlockRolls);
  Record record;
  record.activeIndex = roll.ActiveIndex;
  record.localPosition = localPosition;
  record.partCount = static_cast<int>(roll.Parts.size());
  // An offset rather than a pointer, because strands_ may reallocate as it grows.
  record.strandsBegin = static_cast<uint32_t>(strands_.size());
  uint32_t end = 0;
  // The record's arrays hold six parts, so a roll must not have more.
  for (int p = 0; p < record.partCount; ++p) {
    const CustomRollPart& part = *roll.Parts[p];
    const std::vector<const Material*>& materials = part.GetMaterials();
    if (strands_.size() + materials.size() > strands_.capacity())
      strands_.reserve(strands_.size() + kBlockRolls * CustomRoll::kPartCount * materials.size());
    strands_.insert(strands_.end(), materials.begin(), materials.end());
    end += static_cast<uint32_t>(materials.size());
    record.ropeTypes[p] = part.RopeType;
    // Ends accumulate from strandsBegin: parts of 3, 3 and 2 strands store 3, 6 and 8, so part 1
    // spans offsets 3 to 6.
    record.strandsEnd[p] = end;
  }
  rolls_.push_back(record);
}

std::span<const Material* const> SettledRolls::PartMaterials(const Record& record, int part) const {
  const uint32_t begin = record.strandsBegin + (part > 0 ? record.strandsEnd[part - 1] : 0);
  const uint32_t end = record.strandsBegin + record.strandsEnd[part];
  return std::span<const Material* const>(strands_.data() + begin, end - begin);
}

// Priced at the income level passed in, not one fixed when the roll was added.
float SettledRolls::GetPriceValue(size_t index, int incomeLevel) const {
  const Record& record = rolls_[index];
  const GameConfigManager* config = GameConfigManager::Instance;
  float value = 0.0f;
  for (int p = 0; p < record.partCount; ++p)
    value += CustomRollPart::MoneyValue(config, PartMaterials(record, p), incomeLevel);
  return value;
}

float SettledRolls::FillPropotion(size_t index) const {
  return CustomRoll::FillPropotion(rolls_[index].partCount);
}

DataRoll SettledRolls::ToSaveRecord(size_t index) const {
  const Record& record = rolls_[index];
  DataRoll saved;
  saved.ActiveIndex = record.activeIndex;
  saved.Parts.reserve(record.partCount);
  for (int p = 0; p < record.partCount; ++p)
    saved.Parts.push_back(CustomRollPart::ToSaveRecord(record.ropeTypes[p], PartMaterials(record, p)));
  return saved;
}

}  // namespace lumora
