#pragma once

#include "engine/Math.h"

namespace lumora {

class GameObject;

// Position, rotation and scale relative to the parent object. World values are derived on request.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  void setLocalRotation(const Quat& q) { localRotation_ = q; }
  void setLocalScale(const Vec3& s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = QuatFromEuler(degrees); }

  Mat4 localToWorldMatrix() const;
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }

  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // Turns by degrees about an axis in the object's own space.
  void Rotate(const Vec3& axis, float degrees) { localRotation_ = localRotation_ * AngleAxis(degrees, axis); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

 private:
  GameObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = QuatIdentity();
  Vec3 localScale_{1.0f};
};

}  // namespace lumora
