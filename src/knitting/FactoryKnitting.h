#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Prefab.h"
#include "presentation/BaseFactory.h"

namespace lumora {

class GameObject;
class KnitItem;

// One entry of the garment list.
struct KnitItemFab {
  const Prefab* Template = nullptr;  // its root carries a KnitItem
  std::string Icon;                  // the garment's picture in the list and in offers
};

// Makes garments from the garment list.
class FactoryKnitting final : public BaseFactory {
 public:
  static inline FactoryKnitting* Instance = nullptr;

  void OnDestroy() override;

  // A new garment of list entry `index` (clamped into the list) at `position` under `parent`, its first
  // `currentKnitIndex` stitches restored from `reelIndexes`. nullptr, with a log line, when the list is
  // empty or the entry has no usable template.
  lumora::KnitItem* KnitItem(int index, const Vec3& position, GameObject* parent, int currentKnitIndex,
                             const std::vector<int>& reelIndexes);
  int ClampIndex(int index) const;
  int Count() const { return static_cast<int>(KnitItems.size()); }

  std::vector<KnitItemFab> KnitItems;

 protected:
  void OnCreate() override { Instance = this; }
};

}  // namespace lumora
