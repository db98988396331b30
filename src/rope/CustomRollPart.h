#pragma once

#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "persistence/SaveRecords.h"
#include "rope/FactoryRope.h"

namespace lumora {

class GameConfigManager;
class MeshRenderer;

// One sixth of a roll: a piece of rope whose strands carry the materials wound with it.
class CustomRollPart final : public Component {
 public:
  MeshRenderer* MRenderer = nullptr;
  std::vector<MaterialMapElement> MaterialMap;
  FactoryRope::eRope RopeType = FactoryRope::eRope::SINGLE;

  void Initialize(const std::vector<const Material*>& materials, FactoryRope::eRope ropeType);
  const std::vector<const Material*>& GetMaterials() const;
  // Worth at the map's current income level, computed when asked so upgrades raise wound rolls too.
  float GetMoneyValue() const;
  float GetMoneyValue(int incomeLevel) const;
  // What a part wound with these strands is worth, and how it is saved: the same for a part on the reel
  // and for one kept only as a record (a settled roll's).
  static float MoneyValue(const GameConfigManager* config, std::span<const Material* const> materials,
                          int incomeLevel);
  static DataRollPart ToSaveRecord(FactoryRope::eRope ropeType, std::span<const Material* const> materials);

 private:
  // The strands do not change after Initialize and the gains are fixed per configuration, so the sum is
  // kept for the income level it was made at; the whole output reel is summed at every winding step.
  mutable const void* valuedWith_ = nullptr;
  mutable int valuedAtIncome_ = -1;
  mutable float value_ = 0.0f;
};

}  // namespace lumora
