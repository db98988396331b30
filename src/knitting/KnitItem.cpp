/*
 * Keeps a garment's progress as one counter over an ordered list of stitch points: those below
 * currentIndex_ are knitted, the one at it comes next. Initialize has to run first, since it
 * gathers the points the other methods index and replays the saved levels as materials. Knit and
 * RemoveLast then recolour one point and move the counter past it, while the levels for the save
 * are read back from the points themselves.
 */
#include "knitting/KnitItem.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frame/GameConfigManager.h"
#include "knitting/KnitPoint.h"

namespace lumora {
namespace {

std::vector<const Material*> Twice(const Material* material) {
  return {material, material};
}

const Material* LevelMaterial(int level) {
  const GameConfigManager* config = GameConfigManager::Instance;
  return config ? config->GetRopeReelLevelElement(level).RopeMaterial : nullptr;
}

}  // namespace

void KnitItem::Initialize(int index, int currentKnitIndex, const std::vector<int>& reelIndexes) {
  MPoints.clear();
  // The order of this walk is the knitting order, so it also decides which stitches a saved count
  // covers.
  for (const auto& child : gameObject().children()) child->GetComponentsInChildren<KnitPoint>(MPoints, false);
  const GameConfigManager* config = GameConfigManager::Instance;
  Price = config ? config->GetKnitItemPrices(index) : 100;
  const int n = StitchCount();
  if (n == 0) Log::Error("KnitItem: garment " + std::to_string(index) + " has no stitch points");
  // Taking an absurd count as a full garment would sell rope the player never knitted.
  storedProgressRefused_ = currentKnitIndex < 0 || currentKnitIndex > n;
  if (storedProgressRefused_)
    Log::Error("KnitItem: stored stitch count " + std::to_string(currentKnitIndex) +
               " does not fit garment " + std::to_string(index) + " (0.." + std::to_string(n) +
               "); the garment starts over");
  const int k = storedProgressRefused_ ? 0 : currentKnitIndex;
  for (int i = 0; i < k; ++i) {
    // A knitted stitch always shows some rope; only a damaged save holds a negative level for one.
    const int stored = i < static_cast<int>(reelIndexes.size()) ? reelIndexes[static_cast<size_t>(i)] : 0;
    SetItemMaterial(i, Twice(LevelMaterial(std::max(stored, 0))));
  }
  currentIndex_ = k;
}

void KnitItem::SetItemMaterial(int index, const std::vector<const Material*>& materials) {
  if (MPoints.empty()) return;
  const int i = std::clamp(index, 0, StitchCount() - 1);
  if (KnitPoint* point = MPoints[static_cast<size_t>(i)]) point->SetMaterials(materials);
}

bool KnitItem::Knit(const std::vector<const Material*>& materials) {
  const int n = StitchCount();
  const int i = std::clamp(currentIndex_, 0, n);
  if (i >= n) return false;
  SetItemMaterial(i, materials);
  // Follows the recolouring, which puts a resting stitch at full size; the growth then restarts it
  // from zero.
  if (KnitPoint* point = MPoints[static_cast<size_t>(i)]) point->AnimateScaleUp();
  currentIndex_ = std::min(currentIndex_ + 1, n);
  return true;
}

void KnitItem::RemoveLast() {
  if (currentIndex_ <= 0) return;
  const GameConfigManager* config = GameConfigManager::Instance;
  // With 5 stitches done, stitch 4 is recoloured before the counter drops to 4. The default
  // material also makes the point cancel a growth still running and shrink.
  SetItemMaterial(currentIndex_ - 1, Twice(config ? config->DefaultKnittingMaterial : nullptr));
  currentIndex_ -= 1;
}

float KnitItem::GetFill() const {
  // A garment without stitches has nothing to knit; 0 keeps it from ever counting as sellable.
  if (MPoints.empty()) return 0.0f;
  return static_cast<float>(currentIndex_) / static_cast<float>(StitchCount());
}

Vec3 KnitItem::GetCurrentPosition() const {
  if (MPoints.empty()) return Vec3(0.0f);
  // On a full garment the counter is one past the end, so the last stitch stands in: 50 of 50
  // gives index 49.
  const int i = std::clamp(currentIndex_, 0, StitchCount() - 1);
  const KnitPoint* point = MPoints[static_cast<size_t>(i)];
  return point ? point->transform().position() : Vec3(0.0f);
}

std::vector<int> KnitItem::GetKnitItemReelIndexList() const {
  std::vector<int> levels;
  levels.reserve(MPoints.size());
  // Covers the whole garment, unknitted stitches too, so the list's length equals the stitch
  // count; only the separate counter tells how many are done.
  for (const KnitPoint* point : MPoints) levels.push_back(point ? point->ReelIndex : -1);
  return levels;
}

}  // namespace lumora
