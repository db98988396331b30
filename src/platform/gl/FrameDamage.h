#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace lumora {

// A rectangle of drawable pixels, origin lower-left, x1 and y1 exclusive.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
  bool Overlaps(const PixelRect& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  void Add(const PixelRect& o);
  // Pixel bounds of a box in floating-point pixels, grown by `margin`, within `width` x `height`.
  static PixelRect Around(float minX, float minY, float maxX, float maxY, float margin, int width,
                          int height);
};

// What changed on screen since the last frame drawn into the same picture, so that only that rectangle is
// drawn again. Every drawn thing is reported each frame with a key (a fingerprint of everything it is drawn
// from) and the pixels it can reach; whatever appeared, went or changed marks its old and new pixels.
//   - The world is depth-tested, so the order of its things does not matter: they are matched as a set.
//   - The UI is blended in painter's order: its quads are matched as a sequence, in order, so a quad that
//     moves in front of or behind another counts as changed.
// Anything every pixel depends on (the picture's size, the view, the background) goes in the frame's key,
// and when it changes the whole picture is drawn.
class FrameDamage {
 public:
  // Starts a frame of `width` x `height` pixels.
  void Begin(int width, int height, uint64_t frameKey);
  void World(uint64_t key, const PixelRect& reach);
  void Ui(uint64_t key, const PixelRect& reach);
  // Marks pixels to draw whatever was reported (for things that change every frame, like particles).
  void Always(const PixelRect& reach) { damage_.Add(reach); }
  // The pixels a sphere can reach through `viewProjection` in a `width` x `height` picture whose corner
  // is `offset` pixels from the viewport's; all of them when it reaches behind the eye.
  static PixelRect SphereReach(const Mat4& viewProjection, Vec3 centre, float radius, int width, int height,
                               Vec2 offset);
  // The rectangle to draw this frame; empty when the picture is unchanged.
  PixelRect Finish();
  // The next frame is drawn whole (its picture was lost or never drawn).
  void Invalidate() { valid_ = false; }

 private:
  struct Item {
    uint64_t key;
    PixelRect reach;
  };
  void DiffWorld();
  void DiffUi();

  std::vector<Item> world_, lastWorld_;
  std::vector<Item> ui_, lastUi_;
  std::vector<uint32_t> lookup_;  // indexes of last frame's UI quads, sorted by key
  PixelRect damage_;
  PixelRect full_;
  uint64_t frameKey_ = 0;
  uint64_t lastFrameKey_ = 0;
  bool valid_ = false;
};

}  // namespace lumora
