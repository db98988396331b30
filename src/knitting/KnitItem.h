#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"

namespace lumora {

class KnitPoint;

// A garment: an ordered set of stitch points that knitting colours one after another.
class KnitItem final : public Component {
 public:
  // Collects the stitches, prices the garment and restores the first `currentKnitIndex` stitches with
  // the rope levels of `reelIndexes` (level 0 for stitches the list does not reach). A count the garment
  // cannot hold is damage, not progress: the garment starts over and StoredProgressRefused() says so.
  void Initialize(int index, int currentKnitIndex, const std::vector<int>& reelIndexes);
  // Colours the next stitch and grows it in; false when the garment was already full.
  bool Knit(const std::vector<const Material*>& materials);
  void RemoveLast();
  float GetFill() const;
  Vec3 GetCurrentPosition() const;
  std::vector<int> GetKnitItemReelIndexList() const;

  int CurrentIndex() const { return currentIndex_; }
  bool StoredProgressRefused() const { return storedProgressRefused_; }
  int StitchCount() const { return static_cast<int>(MPoints.size()); }

  std::vector<KnitPoint*> MPoints;
  int Price = 0;

 private:
  void SetItemMaterial(int index, const std::vector<const Material*>& materials);

  int currentIndex_ = 0;
  bool storedProgressRefused_ = false;
};

}  // namespace lumora
