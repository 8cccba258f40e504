// Placement of a scene object: local position, rotation and scale relative to its parent,
// and the world placement derived from them (cached, recomputed when something above
// changes).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace rb {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world placement when worldPositionStays, else keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;

  // Local placement.
  const Vec3& localPosition() const { return localPos_; }
  const Quat& localRotation() const { return localRot_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return localRot_.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

  // World placement.
  Vec3 position() const { Refresh(); return worldPos_; }
  Quat rotation() const { Refresh(); return worldRot_; }
  // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
  Vec3 lossyScale() const { Refresh(); return worldScale_; }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
  Pose worldPose() const { Refresh(); return {worldPos_, worldRot_}; }

  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return rotation().Inverse() * world; }
  Vec3 TransformVector(const Vec3& local) const { return rotation() * Vec3::Scale(local, lossyScale()); }
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRot_ * Quat::Euler(eulerDegrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3::Up());

  // Changes whenever the world placement of this transform changes (its own change or an
  // ancestor's). The physics uses it to tell a teleport by game code from its own writes.
  uint64_t changeStamp() const { return stamp_; }

 private:
  friend class GameObject;
  friend class World;
  void Refresh() const;
  void MarkDirty();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPos_;
  Quat localRot_;
  Vec3 localScale_{1, 1, 1};
  mutable Vec3 worldPos_;
  mutable Quat worldRot_;
  mutable Vec3 worldScale_{1, 1, 1};
  mutable bool dirty_ = false;
  uint64_t stamp_ = 0;
};

}  // namespace rb
