// Private to the physics folder: conversions between our maths and Bullet's, and the
// Bullet objects of one world.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace rb {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// Both constructors take w last, so the parts go across in order.
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

// static_cast checks nothing, so a collision object passed here must have a BodyProxy or null as
// its user pointer.
inline BodyProxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<BodyProxy*>(o->getUserPointer()) : nullptr;
}

// Member order matters: dispatcher takes config's address and the world comes after the parts it
// is built on, so they are constructed before it and destroyed after it.
struct PhysicsImpl {
  explicit PhysicsImpl(const PhysicsTuning& tuning);
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;

  struct RawPoint {
    uint64_t keyA, keyB;
    Collider* a;
    Collider* b;
    bool trigger;
    ContactPoint pt;  // from a's side
    uint64_t seq;
  };
  struct Record {
    uint64_t keyA, keyB;
    Ref<Collider> a, b;
    bool trigger;
    uint32_t first, count;
    Vec3 velA, velB;
  };
  std::vector<RawPoint> raw;
  std::vector<Record> current, previous;
  std::vector<ContactPoint> points;
  std::vector<ContactPoint> flipped;
  // Non-owning: growing or clearing the vector that holds a Record leaves its pointer here
  // dangling.
  std::vector<const Record*> exits;  // pairs that ended this step
};

}  // namespace rb
