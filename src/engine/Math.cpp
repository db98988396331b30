/*
 * Gives the engine its rotations, stepping and blending helpers, and the lookup in colour
 * gradients and progress curves. Angles come in and go out in degrees and are turned to radians
 * for GLM. Both ways of making an axis turn share one helper, so their results match exactly.
 * Gradients and curves find the first key at or past the asked position, blend from the one before
 * it, and hold the end values outside their range.
 */
#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

namespace lumora {

Quat QuatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // The rightmost factor acts first: Z, then X, then Y.
  return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of Y * X * Z ordering.
  const Mat4 m = glm::mat4_cast(q);
  // Rounding can push the sine just past 1, and asin would then give NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near 90 degrees about X, the Y and Z turns share an axis and cannot be told apart, so Y
    // takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  // Negative angles come back as their positive equal: -90 becomes 270.
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  return deg;
}

namespace {

// A float's bits, for matching exactly (the browser's standard library has no std::bit_cast yet).
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

Quat MakeAngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
  // The rotor turns its parts by the same step about the same few axes every fixed step: the last few
  // answers are kept, matched bit for bit, so a repeat costs no sine or square root.
  struct Kept {
    uint32_t degrees, x, y, z;
    Quat turn;
    bool used;
  };
  thread_local std::array<Kept, 8> kept{};
  thread_local size_t next = 0;
  const Kept key{Bits(degrees), Bits(axis.x), Bits(axis.y), Bits(axis.z), QuatIdentity(), true};
  // Unused slots hold zero bits, so without `used` a zero angle and axis would match one.
  for (const Kept& k : kept)
    if (k.used && k.degrees == key.degrees && k.x == key.x && k.y == key.y && k.z == key.z) return k.turn;
  // The oldest answer makes room: a ninth distinct turn replaces the first.
  Kept& slot = kept[next];
  next = (next + 1) % kept.size();
  slot = key;
  slot.turn = MakeAngleAxis(degrees, axis);
  return slot.turn;
}

const Quat& AxisTurn::operator()(float degrees) {
  const uint32_t bits = Bits(degrees);
  if (!made_ || bits != degreesBits_) {
    turn_ = MakeAngleAxis(degrees, axis_);
    degreesBits_ = bits;
    made_ = true;
  }
  return turn_;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Repeat(float t, float length) {
  // Floor makes negative input wrap upward: t = -1 with length 5 gives 4.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
  t = Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color Color::FromHex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Gradient::Gradient(std::initializer_list<Key> keys) : keys_(keys) {
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
  if (keys_.empty()) return Color{};
  if (t <= keys_.front().time) return keys_.front().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (t <= keys_[i].time) {
      const Key& a = keys_[i - 1];
      const Key& b = keys_[i];
      return Color::Lerp(a.color, b.color, (t - a.time) / std::max(1e-6f, b.time - a.time));
    }
  }
  return keys_.back().color;
}

// Points are not sorted here, unlike gradient keys, so they must come in rising x.
Curve::Curve(std::initializer_list<Vec2> points) : points_(points) {}

float Curve::Evaluate(float t) const {
  if (points_.empty()) return t;
  if (t <= points_.front().x) return points_.front().y;
  for (size_t i = 1; i < points_.size(); ++i) {
    if (t <= points_[i].x) {
      const Vec2 a = points_[i - 1], b = points_[i];
      // EaseOut at 0.375 lies halfway between its points at 0.25 and 0.5: 0.44 + 0.31 * 0.5 =
      // 0.595.
      return a.y + (b.y - a.y) * (t - a.x) / std::max(1e-6f, b.x - a.x);
    }
  }
  return points_.back().y;
}

}  // namespace lumora
