/*
 * Derives world matrices and rotations on demand by climbing the parent chain, and sends staleness
 * down the children when a local value changes. World setters convert into the parent's space and
 * go through the local setters, so marking happens in one place. Matrix and rotation go stale
 * separately, as a move leaves rotations valid.
 */
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace lumora {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::RefreshMatrix() const {
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  const Transform* p = parent();
  world_ = p ? p->localToWorldMatrix() * local : local;
  staleMatrix_ = false;
  staleInverse_ = true;
  ++worldVersion_;
  ClearSubtreeStaleAbove();
}

void Transform::RefreshRotation() const {
  const Transform* p = parent();
  worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
  staleRotation_ = false;
  ClearSubtreeStaleAbove();
}

void Transform::ClearSubtreeStaleAbove() const {
  // Not stopping at the first clear one: a transform made stale from birth never had its mark set, while
  // one above it may have.
  for (const Transform* p = parent(); p; p = p->parent()) p->subtreeStale_ = false;
}

void Transform::InvalidateTree(bool rotation) {
  // This transform's own flags come before the early return, since subtreeStale_ speaks only for
  // the ones below it.
  staleMatrix_ = true;
  if (rotation) staleRotation_ = true;
  if (subtreeStale_) return;
  for (const auto& child : owner_.children()) child->transform().Invalidate(rotation);
  // A pass for matrices alone may leave rotations below fresh, so it must not set the mark.
  if (rotation) subtreeStale_ = true;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  // Needs only the parent's matrix, so this transform's own may stay stale.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplied axis by axis without regard to rotation, so it is only approximate for a turned
  // child of an unevenly scaled parent.
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
  const Transform* p = parent();
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::TurnInWorld(const Quat& turn) {
  const Transform* p = parent();
  if (!p) {
    setLocalRotation(turn * localRotation_);
    return;
  }
  // The world rotation, when fresh, is this very product of the parent's and the local one.
  const Quat parentRotation = p->rotation();
  // Keep this grouping: float quaternion products are not associative, and another order would
  // change the last bits.
  setLocalRotation(glm::inverse(parentRotation) * (turn * (parentRotation * localRotation_)));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  if (staleMatrix_) RefreshMatrix();
  if (staleInverse_) {
    inverseWorld_ = glm::inverse(world_);
    staleInverse_ = false;
  }
  return Vec3(inverseWorld_ * Vec4(world, 1.0f));
}

}  // namespace lumora
