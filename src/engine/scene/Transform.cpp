/*
 * Keeps local placement as the source of truth and derives world placement from it on demand.
 * Setters write local values and call MarkDirty, which flags the whole subtree; Refresh later
 * recomputes a flagged transform, parents first. World setters convert through the parent's
 * inverse placement, so they refresh the parent before reading its cached fields.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace rb {

namespace {
// One counter serves all transforms, so no two changes share a stamp; 0 remains the value of a
// transform never marked.
uint64_t NextStamp() {
  static uint64_t s = 0;
  return ++s;
}
// An axis with zero scale yields 0 instead of infinity or NaN, as no local value could reach the
// wanted world value there.
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

void Transform::Refresh() const {
  // A clean transform has clean ancestors, because MarkDirty flags every descendant, so there is
  // no need to look further up.
  if (!dirty_) return;
  if (parent_) {
    parent_->Refresh();
    // For an unrotated parent at x = 10 with scale 2, local x = 1 gives 10 + 2 * 1 = 12;
    // SetPosition undoes it as (12 - 10) / 2 = 1.
    worldPos_ = parent_->worldPos_ + parent_->worldRot_ * Vec3::Scale(parent_->worldScale_, localPos_);
    worldRot_ = (parent_->worldRot_ * localRot_).Normalized();
    worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
  } else {
    worldPos_ = localPos_;
    worldRot_ = localRot_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::MarkDirty() {
  dirty_ = true;
  // Advances even when a setter stores the value already there.
  stamp_ = NextStamp();
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPos_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRot_ = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetPosition(const Vec3& p) {
  if (parent_) {
    parent_->Refresh();
    localPos_ = SafeDivide(parent_->worldRot_.Inverse() * (p - parent_->worldPos_), parent_->worldScale_);
  } else {
    localPos_ = p;
  }
  MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
  if (parent_) {
    parent_->Refresh();
    localRot_ = (parent_->worldRot_.Inverse() * q).Normalized();
  } else {
    localRot_ = q.Normalized();
  }
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    parent_->Refresh();
    Quat inv = parent_->worldRot_.Inverse();
    localPos_ = SafeDivide(inv * (p - parent_->worldPos_), parent_->worldScale_);
    localRot_ = (inv * q).Normalized();
  } else {
    localPos_ = p;
    localRot_ = q.Normalized();
  }
  MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  Refresh();
  return worldPos_ + worldRot_ * Vec3::Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Refresh();
  return SafeDivide(worldRot_.Inverse() * (world - worldPos_), worldScale_);
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Keeps the order of the remaining siblings. The cached world values are not flagged here;
  // SetParent does that once the new link is in place.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Refuse cycles: a transform cannot go under its own descendant.
  for (Transform* t = newParent; t; t = t->parent_) {
    // The walk starts at newParent itself, so parenting a transform to itself is refused too.
    if (t == this) return;
  }
  // World placement and activity depend on the old parent chain, so they must be read before
  // detaching.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      parent_->Refresh();
      localPos_ = SafeDivide(parent_->worldRot_.Inverse() * (wp - parent_->worldPos_), parent_->worldScale_);
      localRot_ = (parent_->worldRot_.Inverse() * wr).Normalized();
      // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
      localScale_ = SafeDivide(ws, parent_->worldScale_);
    } else {
      localPos_ = wp;
      localRot_ = wr;
      localScale_ = ws;
    }
  }
  MarkDirty();
  // Comes last, so components told of the new parent already read the new placement.
  owner_->OnHierarchyChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  // Each pass matches one name among direct children, the first match winning: "a/b" takes child
  // a, then its child b. An empty path returns this transform.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->name == name) { next = c; break; }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    // A transform counts as a child of itself.
    if (t == &other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  // Roots have no sibling list here, so each of them reports 0.
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace rb
