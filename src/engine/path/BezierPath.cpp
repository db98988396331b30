/*
 * Answers questions about a chain of cubic curves by distance travelled instead of curve
 * parameter. Edits end in Changed, which marks the table dirty, sizes it and calls the
 * subscribers; the next query that needs the table rebuilds it in Refresh. A distance lookup goes
 * through Wrap, which also brings the table up to date, then Locate, which finds segment and
 * parameter, then the curve formula, and tableMatrix_ carries the result into world space. Const
 * queries write the table, so they must not run on several threads at once.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace lumora {
namespace {

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The weights add up to 1, at t = 0.5 being 1/8, 3/8, 3/8 and 1/8. At t = 0 and 1 only the end
// point counts, so neighbouring segments meet at their shared anchor.
Vec3 Cubic(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vec3 CubicDerivative(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float u = 1.0f - t;
  return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

}  // namespace

void BezierPath::SetAnchors(std::vector<Vec3> anchors, bool closed) {
  // Built aside, so a bad anchor halfway through the list leaves the old path whole.
  std::vector<Anchor> full;
  full.reserve(anchors.size());
  for (const Vec3& p : anchors) {
    if (!Finite(p)) {
      Log::Error("BezierPath on " + gameObject().name() + ": an anchor is not a number, path unchanged");
      return;
    }
    full.push_back(Anchor{p, Vec3(0.0f), Vec3(0.0f)});
  }
  anchors_ = std::move(full);
  closed_ = closed;
  smooth_ = true;
  Smooth();
  Changed();
}

void BezierPath::SetAnchors(std::vector<Anchor> anchors, bool closed) {
  for (const Anchor& a : anchors)
    if (!Finite(a.position) || !Finite(a.handleIn) || !Finite(a.handleOut)) {
      Log::Error("BezierPath on " + gameObject().name() + ": an anchor is not a number, path unchanged");
      return;
    }
  anchors_ = std::move(anchors);
  closed_ = closed;
  // From now on moving an anchor or closing the path keeps the handles given here.
  smooth_ = false;
  Changed();
}

void BezierPath::SetClosed(bool closed) {
  if (closed == closed_) return;
  closed_ = closed;
  if (smooth_) Smooth();
  Changed();
}

void BezierPath::SetAnchorPosition(int index, Vec3 localPosition) {
  if (index < 0 || index >= AnchorCount() || !Finite(localPosition)) {
    Log::Error("BezierPath on " + gameObject().name() + ": no anchor " + std::to_string(index) +
               " to move there, path unchanged");
    return;
  }
  anchors_[static_cast<size_t>(index)].position = localPosition;
  if (smooth_) Smooth();
  Changed();
}

// Catmull-Rom tangents turned into Bezier handles: a third of the way toward the neighbours' chord.
void BezierPath::Smooth() {
  const int n = AnchorCount();
  // Reads positions and writes only handles, so anchors can be updated in place in any order.
  for (int i = 0; i < n; ++i) {
    const Vec3& p = anchors_[static_cast<size_t>(i)].position;
    const bool first = i == 0 && !closed_;
    const bool last = i == n - 1 && !closed_;
    // An open end has no outer neighbour, so the inner one is mirrored through it. The handle then
    // points straight at the inner neighbour, a third of the way there.
    const Vec3 prev = first ? (n > 1 ? 2.0f * p - anchors_[1].position : p)
                            : anchors_[static_cast<size_t>((i - 1 + n) % n)].position;
    const Vec3 next = last ? (n > 1 ? 2.0f * p - anchors_[static_cast<size_t>(n - 2)].position : p)
                           : anchors_[static_cast<size_t>((i + 1) % n)].position;
    // The tangent is half of next - prev and a handle is a third of the tangent, hence the 6:
    // neighbours at x = 0 and x = 6 give handles of 1 either way.
    const Vec3 tangent = (next - prev) / 6.0f;
    anchors_[static_cast<size_t>(i)].handleIn = -tangent;
    anchors_[static_cast<size_t>(i)].handleOut = tangent;
  }
}

void BezierPath::Changed() {
  tableDirty_ = true;
  // Sized here so that Refresh only fills it in. Three segments need 3 * 32 + 1 = 97 samples, the
  // extra one being the path's end. This runs before the handlers, which may already query the new
  // path.
  samples_.assign(static_cast<size_t>(SegmentCount() * kSamplesPerSegment + 1), Vec3(0.0f));
  lengths_.assign(samples_.size(), 0.0f);
  if (notifying_) return;  // a handler that changes the path does not notify itself again
  notifying_ = true;
  for (size_t i = 0; i < subscribers_.size(); ++i)
    if (subscribers_[i].id != 0 && subscribers_[i].handler) subscribers_[i].handler();
  notifying_ = false;
  std::erase_if(subscribers_, [](const Subscriber& s) { return s.id == 0; });
}

int BezierPath::Subscribe(std::function<void()> handler) {
  const int id = nextSubscriberId_++;
  subscribers_.push_back(Subscriber{id, std::move(handler)});
  return id;
}

void BezierPath::Unsubscribe(int id) {
  // Only the id is cleared at first, because erasing while Changed walks the list would shift its
  // entries. Changed sweeps them out after the last handler.
  for (Subscriber& s : subscribers_)
    if (s.id == id && id > 0) s.id = 0;
  if (!notifying_) std::erase_if(subscribers_, [](const Subscriber& s) { return s.id == 0; });
}

int BezierPath::SegmentCount() const {
  const int n = AnchorCount();
  if (n < 2) return 0;
  // Four anchors make three segments when open and four when closed.
  return closed_ ? n : n - 1;
}

Vec3 BezierPath::LocalPoint(int segment, float t) const {
  const int n = AnchorCount();
  const Anchor& a = anchors_[static_cast<size_t>(segment)];
  // The remainder matters only for the closing segment of a closed path, which ends at anchor 0.
  const Anchor& b = anchors_[static_cast<size_t>((segment + 1) % n)];
  return Cubic(a.position, a.position + a.handleOut, b.position + b.handleIn, b.position, t);
}

Vec3 BezierPath::LocalDerivative(int segment, float t) const {
  const int n = AnchorCount();
  const Anchor& a = anchors_[static_cast<size_t>(segment)];
  const Anchor& b = anchors_[static_cast<size_t>((segment + 1) % n)];
  return CubicDerivative(a.position, a.position + a.handleOut, b.position + b.handleIn, b.position, t);
}

void BezierPath::Refresh() const {
  // Asked several times a step by every walker: the version tells without comparing matrices.
  const uint64_t version = transform().WorldVersion();
  if (!tableDirty_ && version == tableVersion_) return;
  // Noted before the matrices are compared: if the transform was rebuilt to the same matrix, the
  // table stays and the next call leaves at the version test.
  tableVersion_ = version;
  const Mat4 m = transform().localToWorldMatrix();
  if (!tableDirty_ && m == tableMatrix_) return;
  tableMatrix_ = m;
  tableDirty_ = false;
  const int segments = SegmentCount();
  if (segments == 0) return;
  float total = 0.0f;
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < kSamplesPerSegment; ++k) {
      const size_t i = static_cast<size_t>(s * kSamplesPerSegment + k);
      // Measured in world space, so an object scaled by 2 has a path twice as long. Each segment
      // stops short of t = 1, which is the next one's t = 0; the last end is added after the loop.
      samples_[i] = Vec3(m * Vec4(LocalPoint(s, static_cast<float>(k) / kSamplesPerSegment), 1.0f));
      if (i > 0) total += glm::length(samples_[i] - samples_[i - 1]);
      lengths_[i] = total;
    }
  const size_t end = samples_.size() - 1;
  samples_[end] = Vec3(m * Vec4(LocalPoint(segments - 1, 1.0f), 1.0f));
  total += glm::length(samples_[end] - samples_[end - 1]);
  lengths_[end] = total;
}

float BezierPath::Length() const {
  if (SegmentCount() == 0) return 0.0f;
  // Every walker asks every step; a fresh table is told here without the call.
  if (tableDirty_ || transform().WorldVersion() != tableVersion_) Refresh();
  return lengths_.back();
}

float BezierPath::Wrap(float distance, EndOfPath end) const {
  const float length = Length();
  if (!std::isfinite(distance) || length <= 0.0f) return 0.0f;
  if (end == EndOfPath::Stop) return std::clamp(distance, 0.0f, length);
  float d = std::fmod(distance, length);
  // fmod keeps the sign of the distance: on a path of length 100, -30 becomes 70. A tiny negative
  // value can round up to the full length here, which the return turns into 0.
  if (d < 0.0f) d += length;
  return d >= length ? 0.0f : d;
}

std::pair<int, float> BezierPath::Locate(float distance, Cursor& cursor) const {
  // The first sample past the distance, walked to from where this walker's last lookup ended.
  const size_t n = lengths_.size();
  // The cursor may come from a longer table, so it is held to this one's size before the walk.
  size_t c = std::min(cursor.sample, n);
  while (c < n && !(lengths_[c] > distance)) ++c;
  while (c > 0 && lengths_[c - 1] > distance) --c;
  cursor.sample = c;
  // The walk ends at n for a distance at the very end; the clamp then picks the last interval.
  // Callers must have ruled out a path without segments, or the range 1..n - 1 would be empty.
  const size_t k = std::clamp<size_t>(c, 1, n - 1);
  const float a = lengths_[k - 1], b = lengths_[k];
  // Lengths of 10 at sample 40 and 10.5 at sample 41 put distance 10.25 at frac 0.5, which is
  // segment 1 and t = 8.5 / 32. Equal lengths would divide by zero, so they give 0.
  const float frac = b > a ? std::clamp((distance - a) / (b - a), 0.0f, 1.0f) : 0.0f;
  const int sample = static_cast<int>(k - 1);
  const int segment = sample / kSamplesPerSegment;
  return {segment, (static_cast<float>(sample % kSamplesPerSegment) + frac) / kSamplesPerSegment};
}

Vec3 BezierPath::PointAtDistance(float distance, EndOfPath end) const {
  Cursor cursor;
  return PointAtDistance(distance, end, cursor);
}

Vec3 BezierPath::PointAtDistance(float distance, EndOfPath end, Cursor& cursor) const {
  if (SegmentCount() == 0)
    return anchors_.empty() ? transform().position() : transform().TransformPoint(anchors_.front().position);
  // Must come before Locate and tableMatrix_ are used, since Wrap refreshes both through Length.
  const float d = Wrap(distance, end);
  const auto [segment, t] = Locate(d, cursor);
  return Vec3(tableMatrix_ * Vec4(LocalPoint(segment, t), 1.0f));
}

Vec3 BezierPath::DirectionAtDistance(float distance, EndOfPath end) const {
  if (SegmentCount() == 0) return transform().forward();
  const float d = Wrap(distance, end);
  Cursor cursor;
  const auto [segment, t] = Locate(d, cursor);
  // The 0 leaves the object's translation out, as a direction has no place.
  const Vec3 dir = Vec3(tableMatrix_ * Vec4(LocalDerivative(segment, t), 0.0f));
  const float len = glm::length(dir);
  // The derivative vanishes at an anchor whose handle is zero, so the object's forward stands in
  // there.
  return len > 1e-6f ? dir / len : transform().forward();
}

float BezierPath::ClosestDistance(Vec3 worldPoint) const {
  if (SegmentCount() == 0 || !Finite(worldPoint)) return 0.0f;
  Refresh();
  float best = 0.0f;
  float bestSq = INFINITY;
  for (size_t i = 0; i + 1 < samples_.size(); ++i) {
    const Vec3 a = samples_[i];
    const Vec3 ab = samples_[i + 1] - a;
    const float lenSq = glm::dot(ab, ab);
    // Projects the point onto the chord between two samples and holds it to the chord's ends. The
    // result is therefore as fine as the sampling, not exact on the curve.
    const float t = lenSq > 0.0f ? std::clamp(glm::dot(worldPoint - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
    const Vec3 p = a + ab * t;
    const float dSq = glm::dot(worldPoint - p, worldPoint - p);
    // Strictly less, so of equally near places the earliest along the path wins.
    if (dSq < bestSq) {
      bestSq = dSq;
      best = lengths_[i] + (lengths_[i + 1] - lengths_[i]) * t;
    }
  }
  // The end of a closed path is its start.
  return closed_ && best >= lengths_.back() ? 0.0f : best;
}

}  // namespace lumora
