#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

// A cubic Bezier path laid out in its object's local space and answered in world space. Anchors come
// with explicit handles or with handles smoothed from their neighbours; a closed path joins its last
// anchor back to the first. An arc-length table (a fixed number of samples per segment) is rebuilt when
// the anchors or the object's world pose change, so queries allocate nothing.
class BezierPath final : public Component {
 public:
  // Handles are offsets from the anchor, in the path's local space.
  struct Anchor {
    Vec3 position{0.0f};
    Vec3 handleIn{0.0f};
    Vec3 handleOut{0.0f};
  };
  enum class EndOfPath { Loop, Stop };
  static constexpr int kSamplesPerSegment = 32;

  // Handles smoothed so the path runs through every anchor without corners.
  void SetAnchors(std::vector<Vec3> anchors, bool closed);
  void SetAnchors(std::vector<Anchor> anchors, bool closed);
  void SetClosed(bool closed);
  // Moves one anchor; smoothed paths re-smooth their handles. Out of range is refused with a log line.
  void SetAnchorPosition(int index, Vec3 localPosition);

  bool IsClosed() const { return closed_; }
  int AnchorCount() const { return static_cast<int>(anchors_.size()); }
  const std::vector<Anchor>& Anchors() const { return anchors_; }
  int SegmentCount() const;

  // Where the last lookup of one walker ended: the next one, a little further along, starts there, so a
  // walker costs the same however long the path's table is.
  struct Cursor {
    size_t sample = 1;
  };

  float Length() const;
  // Loop wraps any distance onto the path (negative from the end back); Stop clamps to the ends.
  Vec3 PointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
  Vec3 PointAtDistance(float distance, EndOfPath end, Cursor& cursor) const;
  // Unit direction of travel at a distance.
  Vec3 DirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
  // Distance along the path of the path point nearest to `worldPoint`.
  float ClosestDistance(Vec3 worldPoint) const;

  // Called after every change of the anchors or of closing. Returns an id for Unsubscribe.
  int Subscribe(std::function<void()> handler);
  void Unsubscribe(int id);

 private:
  void Smooth();
  void Changed();
  void Refresh() const;
  float Wrap(float distance, EndOfPath end) const;
  // Segment and parameter at a distance.
  std::pair<int, float> Locate(float distance, Cursor& cursor) const;
  Vec3 LocalPoint(int segment, float t) const;
  Vec3 LocalDerivative(int segment, float t) const;

  std::vector<Anchor> anchors_;
  bool closed_ = false;
  bool smooth_ = false;

  // World-space table, rebuilt lazily.
  mutable std::vector<Vec3> samples_;
  mutable std::vector<float> lengths_;
  mutable Mat4 tableMatrix_{0.0f};
  mutable uint64_t tableVersion_ = 0;  // of the transform's world matrix the table was made from
  mutable bool tableDirty_ = true;

  struct Subscriber {
    int id;  // 0: removed
    std::function<void()> handler;
  };
  std::vector<Subscriber> subscribers_;
  int nextSubscriberId_ = 1;
  bool notifying_ = false;
};

}  // namespace lumora
