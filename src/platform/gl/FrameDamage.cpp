#include "platform/gl/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumora {

namespace {

// How far ahead in last frame's UI a quad is looked for: further than this, the quads between would all
// count as changed, and drawing the quad again is the cheaper answer.
constexpr uint32_t kUiLookAhead = 96;

}  // namespace

void PixelRect::Add(const PixelRect& o) {
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

PixelRect PixelRect::Around(float minX, float minY, float maxX, float maxY, float margin, int width,
                            int height) {
  if (!(minX <= maxX) || !(minY <= maxY)) return {};  // also catches NaN
  const auto clampTo = [](float v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
  };
  PixelRect r;
  r.x0 = clampTo(std::floor(minX - margin), width);
  r.y0 = clampTo(std::floor(minY - margin), height);
  r.x1 = clampTo(std::ceil(maxX + margin), width);
  r.y1 = clampTo(std::ceil(maxY + margin), height);
  return r;
}

PixelRect FrameDamage::SphereReach(const Mat4& viewProjection, Vec3 centre, float radius, int width,
                                   int height, Vec2 offset) {
  // The corners of the cube around the sphere, projected: a box that holds the sphere's outline.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p = centre + radius * Vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                          corner & 4 ? 1.0f : -1.0f);
    const Vec4 clip = viewProjection * Vec4(p, 1.0f);
    if (!(clip.w > 1e-4f)) return {0, 0, width, height};
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width) + offset.x;
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height) + offset.y;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  return PixelRect::Around(minX, minY, maxX, maxY, 2.0f, width, height);
}

void FrameDamage::Begin(int width, int height, uint64_t frameKey) {
  full_ = {0, 0, width, height};
  frameKey_ = frameKey;
  damage_ = {};
  world_.clear();
  ui_.clear();
}

void FrameDamage::World(uint64_t key, const PixelRect& reach) {
  world_.push_back({key, reach});
}

void FrameDamage::Ui(uint64_t key, const PixelRect& reach) {
  ui_.push_back({key, reach});
}

PixelRect FrameDamage::Finish() {
  std::sort(world_.begin(), world_.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  if (!valid_ || frameKey_ != lastFrameKey_) {
    damage_ = full_;
  } else {
    DiffWorld();
    DiffUi();
  }
  valid_ = true;
  lastFrameKey_ = frameKey_;
  std::swap(world_, lastWorld_);
  std::swap(ui_, lastUi_);
  PixelRect clipped = damage_;
  clipped.x0 = std::max(clipped.x0, full_.x0);
  clipped.y0 = std::max(clipped.y0, full_.y0);
  clipped.x1 = std::min(clipped.x1, full_.x1);
  clipped.y1 = std::min(clipped.y1, full_.y1);
  return clipped.Empty() ? PixelRect{} : clipped;
}

void FrameDamage::DiffWorld() {
  // Both lists are sorted by key: a merge pairs equal keys, one for one.
  size_t a = 0, b = 0;
  while (a < lastWorld_.size() || b < world_.size()) {
    if (b == world_.size() || (a < lastWorld_.size() && lastWorld_[a].key < world_[b].key)) {
      damage_.Add(lastWorld_[a++].reach);
    } else if (a == lastWorld_.size() || world_[b].key < lastWorld_[a].key) {
      damage_.Add(world_[b++].reach);
    } else {
      ++a;
      ++b;
    }
  }
}

void FrameDamage::DiffUi() {
  const std::vector<Item>& last = lastUi_;
  const std::vector<Item>& now = ui_;
  size_t start = 0;
  while (start < last.size() && start < now.size() && last[start].key == now[start].key) ++start;
  size_t lastEnd = last.size(), nowEnd = now.size();
  while (lastEnd > start && nowEnd > start && last[lastEnd - 1].key == now[nowEnd - 1].key) {
    --lastEnd;
    --nowEnd;
  }
  if (start == lastEnd) {
    for (size_t i = start; i < nowEnd; ++i) damage_.Add(now[i].reach);
    return;
  }
  // The middle: each new quad is matched to the next unmatched old one with its key, in order, so what
  // is matched keeps its place among the rest; old quads skipped over and new ones unmatched are drawn.
  lookup_.clear();
  for (size_t i = start; i < lastEnd; ++i) lookup_.push_back(static_cast<uint32_t>(i));
  std::sort(lookup_.begin(), lookup_.end(), [&last](uint32_t x, uint32_t y) {
    return last[x].key != last[y].key ? last[x].key < last[y].key : x < y;
  });
  size_t cursor = start;
  for (size_t i = start; i < nowEnd; ++i) {
    const uint64_t key = now[i].key;
    const auto found = std::lower_bound(lookup_.begin(), lookup_.end(), cursor, [&](uint32_t x, size_t at) {
      return last[x].key != key ? last[x].key < key : x < at;
    });
    if (found == lookup_.end() || last[*found].key != key || *found - cursor > kUiLookAhead) {
      damage_.Add(now[i].reach);
      continue;
    }
    for (; cursor < *found; ++cursor) damage_.Add(last[cursor].reach);
    cursor = *found + 1;
  }
  for (; cursor < lastEnd; ++cursor) damage_.Add(last[cursor].reach);
}

}  // namespace lumora
