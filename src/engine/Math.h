#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace lumora {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat QuatIdentity() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
// Euler angles in degrees, applied Z then X then Y as a scene editor shows them.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);

// A turn by some degrees about one fixed axis, made again only when the angle changes: the rotor's parts
// turn by the same step every fixed step while its speed holds. Equal to AngleAxis bit for bit.
class AxisTurn {
 public:
  explicit AxisTurn(const Vec3& axis) : axis_(axis) {}
  const Quat& operator()(float degrees);

 private:
  Vec3 axis_;
  // The angle's bits, so that -0 and +0 (whose turns differ in sign) are told apart.
  uint32_t degreesBits_ = 0;
  bool made_ = false;
  Quat turn_ = QuatIdentity();
};

// Moves `current` toward `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Clamp01(float v);
float Repeat(float t, float length);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color Lerp(const Color& x, const Color& y, float t);
  static Color FromHex(unsigned rgb, float alpha = 1.0f);
};

// Colour keys over 0..1, evaluated by linear blending; alpha follows the colours.
class Gradient {
 public:
  struct Key {
    float time;
    Color color;
  };
  Gradient() = default;
  explicit Gradient(std::initializer_list<Key> keys);
  static Gradient Solid(const Color& c) { return Gradient({{0.0f, c}, {1.0f, c}}); }
  Color Evaluate(float t) const;
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

// A progress curve over 0..1 given by points with linear interpolation (the flow and burst curves).
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::initializer_list<Vec2> points);
  static Curve Linear() { return Curve({{0.0f, 0.0f}, {1.0f, 1.0f}}); }
  static Curve EaseOut() { return Curve({{0, 0}, {0.25f, 0.44f}, {0.5f, 0.75f}, {0.75f, 0.94f}, {1, 1}}); }
  float Evaluate(float t) const;

 private:
  std::vector<Vec2> points_;
};

}  // namespace lumora
