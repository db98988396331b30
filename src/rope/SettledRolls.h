#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "persistence/SaveRecords.h"
#include "rope/FactoryRope.h"

namespace lumora {

class CustomRoll;

// Rolls two lines down the output reel: buried under the lines wound over them and out of every fill
// step's reach, so they never change again and nothing draws them. They are kept as records of what a
// sale, the save and the roll count need (their parts' strands and rope types, their fill steps and place),
// and their objects go back to the factory for the next rolls; a reel that is never sold then winds on
// with the same few objects. The records grow in blocks made at the moments that are not steady play.
class SettledRolls {
 public:
  // Rolls an hour of full-speed winding makes, with room to spare: what one block holds.
  static constexpr size_t kBlockRolls = 1024;

  size_t size() const { return rolls_.size(); }
  bool empty() const { return rolls_.empty(); }
  void Clear();
  // Room for `rolls` more rolls of parts with `strandsPerPart` strands, so adding them allocates nothing.
  void Reserve(size_t rolls, size_t strandsPerPart);
  // The roll's record, taken as it is now; `localPosition` is its place under the roll rotator.
  void Add(const CustomRoll& roll, const Vec3& localPosition);

  // The same figures its roll gave: the part values summed in ring order, the parts over six.
  float GetPriceValue(size_t index, int incomeLevel) const;
  float FillPropotion(size_t index) const;
  const Vec3& LocalPosition(size_t index) const { return rolls_[index].localPosition; }
  DataRoll ToSaveRecord(size_t index) const;

 private:
  struct Record {
    int activeIndex = 0;
    Vec3 localPosition{0.0f};
    int partCount = 0;
    std::array<FactoryRope::eRope, 6> ropeTypes{};
    // Part p's strands are strands_[strandsBegin + (p ? strandsEnd[p - 1] : 0), strandsBegin +
    // strandsEnd[p]).
    uint32_t strandsBegin = 0;
    std::array<uint32_t, 6> strandsEnd{};
  };
  std::span<const Material* const> PartMaterials(const Record& record, int part) const;

  std::vector<Record> rolls_;
  std::vector<const Material*> strands_;
};

}  // namespace lumora
