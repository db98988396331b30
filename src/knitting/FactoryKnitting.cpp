/*
 * Creates garments from the templates in KnitItems, moving an index outside the list to the
 * nearest valid one and returning null, with a log line, when no garment can be made.
 */
#include "knitting/FactoryKnitting.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "knitting/KnitItem.h"

namespace lumora {

void FactoryKnitting::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int FactoryKnitting::ClampIndex(int index) const {
  // The 0 for an empty list is not a valid entry, so a caller checks for emptiness before
  // indexing. It also spares clamp an upper bound of -1.
  return KnitItems.empty() ? 0 : std::clamp(index, 0, Count() - 1);
}

KnitItem* FactoryKnitting::KnitItem(int index, const Vec3& position, GameObject* parent, int currentKnitIndex,
                                    const std::vector<int>& reelIndexes) {
  if (KnitItems.empty()) {
    Log::Error("FactoryKnitting: the garment list is empty");
    return nullptr;
  }
  const int clamped = ClampIndex(index);
  if (clamped != index)
    Log::Error("FactoryKnitting: garment " + std::to_string(index) + " is not in the list");
  const Prefab* prefab = KnitItems[static_cast<size_t>(clamped)].Template;
  if (!prefab) {
    Log::Error("FactoryKnitting: garment " + std::to_string(clamped) + " has no template");
    return nullptr;
  }
  GameObject& made = scene().Instantiate(*prefab, position, QuatIdentity(), parent);
  // The class name is qualified because the member function KnitItem hides it in this scope.
  auto* item = made.GetComponent<lumora::KnitItem>();
  if (!item) {
    Log::Error("FactoryKnitting: the template of garment " + std::to_string(clamped) + " has no KnitItem");
    // Without this the useless instance would stay in the scene.
    scene().Destroy(made);
    return nullptr;
  }
  // The clamped index names the garment that is shown, so its price and list entry match it.
  item->Initialize(clamped, currentKnitIndex, reelIndexes);
  return item;
}

}  // namespace lumora
