/*
 * Dresses one part of a roll and derives its worth and its saved form from the strands it wears.
 * The renderer's material list is the only store of those strands, so the worth and the copies
 * made by later rolls read them back through GetMaterials. For both worth and saving, the
 * configuration turns each material into a rope level.
 */
#include "rope/CustomRollPart.h"

#include "engine/render/MeshRenderer.h"
#include "frame/GameConfigManager.h"
#include "persistence/PrefUtility.h"
#include "rope/RollValue.h"

namespace lumora {
namespace {

const std::vector<const Material*>& NoMaterials() {
  static const std::vector<const Material*> none;
  return none;
}

}  // namespace

void CustomRollPart::Initialize(const std::vector<const Material*>& materials, FactoryRope::eRope ropeType) {
  if (MRenderer) {
    thread_local std::vector<const Material*> slots;
    FactoryRope::MapMaterials(MaterialMap, materials, slots);
    MRenderer->assignMaterials(slots);
  }
  RopeType = ropeType;
  // A reused part may still hold the worth of its former strands. Null drops it, because
  // GetMoneyValue compares this field only with a configuration that exists.
  valuedWith_ = nullptr;
}

const std::vector<const Material*>& CustomRollPart::GetMaterials() const {
  return MRenderer ? MRenderer->materials() : NoMaterials();
}

float CustomRollPart::GetMoneyValue() const {
  return GetMoneyValue(PrefUtility::GetIncomeLevel());
}

float CustomRollPart::GetMoneyValue(int incomeLevel) const {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return 0.0f;
  if (valuedWith_ == config && valuedAtIncome_ == incomeLevel) return value_;
  const float value = MoneyValue(config, GetMaterials(), incomeLevel);
  valuedWith_ = config;
  valuedAtIncome_ = incomeLevel;
  value_ = value;
  return value;
}

float CustomRollPart::MoneyValue(const GameConfigManager* config, std::span<const Material* const> materials,
                                 int incomeLevel) {
  if (!config) return 0.0f;
  thread_local std::vector<int> strandLevels;
  strandLevels.clear();
  for (const Material* m : materials) strandLevels.push_back(config->MaterialToRopeLevel(m));
  return RollValue::Part(config->RollGainCurve(), strandLevels, incomeLevel);
}

DataRollPart CustomRollPart::ToSaveRecord(FactoryRope::eRope ropeType,
                                          std::span<const Material* const> materials) {
  const GameConfigManager* config = GameConfigManager::Instance;
  std::vector<int> levels;
  levels.reserve(materials.size());
  // Without a configuration each strand is saved as level 0, so the strand count is still kept.
  for (const Material* m : materials) levels.push_back(config ? config->MaterialToRopeLevel(m) : 0);
  return DataRollPart(static_cast<int>(ropeType), std::move(levels));
}

}  // namespace lumora
