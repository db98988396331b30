#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace lumora {

class GameObject;

// Position, rotation and scale relative to the parent object. The world matrix and rotation are kept once
// derived and marked stale, with the whole subtree below, whenever a local value or the parent changes.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Invalidate(false);
  }
  void setLocalRotation(const Quat& q) {
    localRotation_ = q;
    Invalidate(true);
  }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    Invalidate(false);
  }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(QuatFromEuler(degrees)); }

  Mat4 localToWorldMatrix() const {
    if (staleMatrix_) RefreshMatrix();
    return world_;
  }
  // Counts the times the world matrix was made again: equal counts, equal matrix.
  uint64_t WorldVersion() const {
    if (staleMatrix_) RefreshMatrix();
    return worldVersion_;
  }
  Vec3 position() const;
  Quat rotation() const {
    if (staleRotation_) RefreshRotation();
    return worldRotation_;
  }
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }

  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // Turns by degrees about an axis in the object's own space.
  void Rotate(const Vec3& axis, float degrees) { Rotate(AngleAxis(degrees, axis)); }
  // The same with the turn made already (see AxisTurn).
  void Rotate(const Quat& turn) { setLocalRotation(localRotation_ * turn); }
  // Turns by a turn about world axes: what setRotation(turn * rotation()) does, bit for bit, without
  // making this object's world rotation fresh on the way (a rotor's parts turn every fixed step and
  // nothing reads their world rotation in between).
  void TurnInWorld(const Quat& turn);
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // The world values of this subtree are stale: all of them, or (rotation false) only the matrices, which
  // is what a new position or scale changes.
  void Invalidate(bool rotation = true) {
    if (!staleMatrix_ || (rotation && !staleRotation_)) InvalidateTree(rotation);
  }
  // Whether every transform below this one is known to be stale, so marking need not go down again.
  bool SubtreeStale() const { return subtreeStale_; }

 private:
  // A fresh value's parent chain is fresh too, so a stale one has only stale values below it and marking
  // can stop where the values are stale already.
  void InvalidateTree(bool rotation);
  void RefreshMatrix() const;
  void RefreshRotation() const;
  // A transform below became fresh: none of the ones above can skip their subtree any more.
  void ClearSubtreeStaleAbove() const;

  GameObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = QuatIdentity();
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  // The world matrix inverted, made when first asked after the world matrix changed: UI objects placed
  // in world space ask for it every frame.
  mutable Mat4 inverseWorld_{1.0f};
  mutable bool staleInverse_ = true;
  mutable uint64_t worldVersion_ = 0;
  mutable Quat worldRotation_ = QuatIdentity();
  mutable bool staleMatrix_ = true;
  mutable bool staleRotation_ = true;
  // Set after a full marking pass below; a rotor with a hundred rolls on it turns every frame while
  // nothing reads the rolls' world values, and this keeps each turn from visiting them all.
  mutable bool subtreeStale_ = false;
};

}  // namespace lumora
