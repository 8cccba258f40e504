/*
 * Runs Bullet under the scene: each step pushes component settings and moved transforms into
 * Bullet objects, advances the simulation once, writes placements back and then reports contacts.
 * A solid collider under a body is part of that body's shape, while other enabled colliders,
 * triggers included, are separate collision objects in statics_. Dirty flags, change stamps and
 * the layer version tell the sync functions what to redo. Contacts are kept as sorted pairs from
 * this step and the last, and comparing the two lists gives begin, stay and exit. Queries use the
 * same proxies to get from a Bullet object back to its collider.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <exception>

#include "core/Log.h"
#include "engine/physics/BulletGlue.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace rb {

namespace {

// Contacts closer than this count as touching.
constexpr float kContactOffset = 0.01f;

// Surfaces combine their friction and bounce by averaging.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  // Frictions of 0.6 and 0.2 combine to 0.4.
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Decides for every query whether a broadphase entry is worth testing. Objects without a proxy are
// passed over, since no collider could be reported for them. Only the object's own layer counts
// here; the collision matrix has no say in queries.
bool FilterAccepts(const btBroadphaseProxy* proxy, LayerMask mask, TriggerQuery triggers) {
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  BodyProxy* p = ProxyOf(obj);
  if (!p) return false;
  if (triggers == TriggerQuery::Ignore && IsTriggerObject(obj)) return false;
  return mask.Contains(p->layer);
}

}  // namespace

// Maps a child index from a contact or ray to its collider. This works because RebuildBodyShape
// adds compound children and shapeColliders_ entries in the same order. An index outside the list,
// such as the -1 used when no child is known, falls back to the first collider.
Collider* BodyProxy::ColliderFor(int childIndex) const {
  if (single) return single;
  if (colliders && !colliders->empty()) {
    if (childIndex >= 0 && childIndex < static_cast<int>(colliders->size())) return (*colliders)[childIndex];
    return colliders->front();
  }
  return nullptr;
}

PhysicsTuning& PhysicsTuning::Defaults() {
  static PhysicsTuning defaults;
  return defaults;
}

namespace {
// The sweep's box (m): the play plane is x = 0, and the arenas (sliding in and out between
// waves) span a few tens of metres. Anything beyond is clamped to the box's side, which only
// makes its pairs coarser. 16-bit edges give about 1.5 cm steps over 1000 m.
constexpr float kSweepHalfDepth = 50, kSweepHalfSize = 500;

std::unique_ptr<btBroadphaseInterface> MakeBroadphase(const PhysicsTuning& t) {
  if (!t.sweepBroadphase) return std::make_unique<btDbvtBroadphase>();
  // The sweep keeps a tree of its own for ray tests (queries walk the broadphase).
  return std::make_unique<btAxisSweep3>(btVector3(-kSweepHalfDepth, -kSweepHalfSize, -kSweepHalfSize),
                                        btVector3(kSweepHalfDepth, kSweepHalfSize, kSweepHalfSize),
                                        static_cast<unsigned short>(PhysicsWorld::kMaxObjects + 2));
}
}  // namespace

// The world holds plain pointers to the dispatcher, broadphase, solver and configuration, so all
// four must be built before it and outlive it.
PhysicsImpl::PhysicsImpl(const PhysicsTuning& tuning)
    : broadphase(MakeBroadphase(tuning)), world(&dispatcher, broadphase.get(), &solver, &config) {}

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), tuning_(PhysicsTuning::Defaults()), impl_(std::make_unique<PhysicsImpl>(tuning_)) {
  // These two callbacks are globals of Bullet, so they apply to every Bullet world in the process.
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  impl_->world.setGravity(btVector3(0, -9.81f, 0));
  auto& info = impl_->world.getSolverInfo();
  info.m_numIterations = std::max(1, tuning_.solverIterations);
  // Split impulse pushes overlapping bodies apart without adding that push to their real velocity,
  // so a deep overlap doesn't fling them away.
  info.m_splitImpulse = 1;
}

// Only the sweep has a fixed number of slots; the tree broadphase grows as needed. The flag limits
// the message to the first refusal, because callers ask again at later steps.
bool PhysicsWorld::HasRoom(const char* what) {
  if (!tuning_.sweepBroadphase || impl_->world.getNumCollisionObjects() < kMaxObjects) return true;
  if (!warnedFull_) {
    warnedFull_ = true;
    log::Error("physics: the world holds {} objects, the most it can; {} (and any more) stays out of it", kMaxObjects,
               what);
  }
  return false;
}

// Joints go first because their constraints refer to bodies. Bodies go before scenery because
// RemoveBody can hand a body's colliders over to statics_, and those must be released too.
PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; whatever is left is released here.
  for (Joint* j : joints_) j->Release();
  joints_.clear();
  // Walks a copy, since RemoveBody erases from bodies_.
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) RemoveBody(rb);
  for (Collider* c : std::vector<Collider*>(statics_)) RemoveStatic(c);
}

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->world.setGravity(ToBt(g)); }
void PhysicsWorld::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = std::max(1, n); }
int PhysicsWorld::SolverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }
float PhysicsWorld::StepLength() const { return world_.time().fixedDeltaTime(); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(bodies_.size()); }
// Counts collider pairs found by the last DispatchContacts, trigger pairs included.
int PhysicsWorld::contactPairCount() const { return static_cast<int>(impl_->current.size()); }

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddBody(Rigidbody* rb) {
  // Adding a body twice does nothing.
  if (std::find(bodies_.begin(), bodies_.end(), rb) != bodies_.end()) return;
  rb->physics_ = this;
  bodies_.push_back(rb);
  rb->shapeDirty_ = true;
  rb->filterDirty_ = true;
  // Synced at once, so the Bullet body exists without waiting for the next step.
  SyncBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  auto it = std::find(bodies_.begin(), bodies_.end(), rb);
  if (it == bodies_.end()) return;
  bodies_.erase(it);
  // Joints on either side lose their constraint first.
  for (Joint* j : joints_) {
    // A Bullet constraint keeps references to both of its bodies, so it must be gone before either
    // is deleted. Marking the joint dirty asks for a fresh build later.
    if (j->builtBody_ == rb || j->builtConnected_ == rb) {
      j->Release();
      j->dirty_ = true;
    }
  }
  if (rb->body_) {
    // The world and its broadphase hold pointers to the body, so it leaves them before it is
    // deleted.
    if (rb->inWorld_) impl_->world.removeRigidBody(rb->body_);
    delete rb->body_;
    rb->body_ = nullptr;
  }
  // A compound owns no children: they go first, then the compound itself.
  if (rb->compound_) {
    for (int i = 0; i < rb->compound_->getNumChildShapes(); ++i) delete rb->compound_->getChildShape(i);
    // shape_ and compound_ normally name the same object, which the next delete then frees; this
    // test keeps it from being freed twice.
    if (rb->shape_ != rb->compound_) delete rb->compound_;
  }
  delete rb->shape_;
  rb->shape_ = nullptr;
  rb->compound_ = nullptr;
  rb->inWorld_ = false;
  for (Collider* c : rb->shapeColliders_) {
    if (c->owner_ == rb) c->owner_ = nullptr;
  }
  rb->shapeColliders_.clear();
  delete rb->proxy_;
  rb->proxy_ = nullptr;
  // No real mass equals -1, so the mass and inertia are applied again if the body comes back.
  rb->appliedMass_ = -1;
  // Colliders that were part of this body become scenery if they stay enabled.
  std::vector<Collider*> cols;
  rb->CollectColliders(cols);
  for (Collider* c : cols) {
    if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && c->attachedRigidbody() != rb) AddStatic(c);
  }
}

void PhysicsWorld::AddStatic(Collider* c) {
  if (std::find(statics_.begin(), statics_.end(), c) != statics_.end()) return;
  statics_.push_back(c);
  // Clearing the stamp makes SyncStatic take the collider as moved and write its placement.
  c->writtenStamp_ = 0;
  SyncStatic(c);
}

void PhysicsWorld::RemoveStatic(Collider* c) {
  auto it = std::find(statics_.begin(), statics_.end(), c);
  if (it == statics_.end()) return;
  statics_.erase(it);
  // The collision object points at the shape and the proxy, so it is removed and deleted before
  // them.
  if (c->staticObject_) {
    impl_->world.removeCollisionObject(c->staticObject_);
    delete c->staticObject_;
    c->staticObject_ = nullptr;
  }
  delete c->staticShape_;
  c->staticShape_ = nullptr;
  delete c->proxy_;
  c->proxy_ = nullptr;
}

void PhysicsWorld::AddJoint(Joint* j) {
  j->physics_ = this;
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
  // The constraint isn't built here but by SyncJoint during the next step, once the bodies are up
  // to date.
  j->dirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
  auto it = std::find(joints_.begin(), joints_.end(), j);
  if (it != joints_.end()) joints_.erase(it);
  j->Release();
}

// A collider was enabled, disabled, resized or moved under another body.
void PhysicsWorld::ColliderChanged(Collider* c) {
  // Sorts the collider into one of three states: part of a body (enabled, solid, with a body above
  // it), an object of its own (any other enabled collider, so every enabled trigger), or out of
  // the engine. Disabled colliders and those about to be destroyed fall in the last.
  Rigidbody* want = (c->isActiveAndEnabled() && !c->IsDestroyRequested() && !c->isTrigger) ? c->attachedRigidbody() : nullptr;
  bool wantStatic = c->isActiveAndEnabled() && !c->IsDestroyRequested() && (!want);
  // The former body still has this collider in its shape, so it must rebuild without it.
  if (c->owner_ && c->owner_ != want) {
    c->owner_->shapeDirty_ = true;
    c->owner_ = nullptr;
  }
  if (want) {
    want->shapeDirty_ = true;
    // The separate object goes right away, while the body takes the collider in at its next sync.
    RemoveStatic(c);
  } else if (wantStatic) {
    AddStatic(c);
    c->writtenStamp_ = 0;
    c->filterDirty_ = true;
  } else {
    RemoveStatic(c);
  }
}

// Drops every pointer to a collider that is going away. Its slot in the body's list is set to null
// instead of being erased: the old compound stays in use until the next rebuild, and erasing would
// shift the later entries so that child indices pointed at the wrong colliders. SyncBody takes a
// null slot as a sign to rebuild.
void PhysicsWorld::ForgetCollider(Collider* c) {
  RemoveStatic(c);
  if (c->owner_) {
    c->owner_->shapeDirty_ = true;
    auto& v = c->owner_->shapeColliders_;
    std::replace(v.begin(), v.end(), c, static_cast<Collider*>(nullptr));
    c->owner_ = nullptr;
  }
  // The pair's record stays in the list with an empty reference, and deliverPair skips pairs that
  // have lost a side.
  for (auto& r : impl_->current) {
    if (r.a.Get() == c) r.a.Reset();
    if (r.b.Get() == c) r.b.Reset();
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::ApplyFilter(void* object, int layer, bool isTrigger) {
  (void)isTrigger;
  auto* o = static_cast<btCollisionObject*>(object);
  btBroadphaseProxy* h = o->getBroadphaseHandle();
  // Without a broadphase handle the object isn't in the world, so there is no filter to change.
  if (!h) return;
  // The group is the layer's own bit and the mask is its row of the matrix: layer 4 gives group
  // 0x10. Bullet lets two objects meet only if each one's mask contains the other's group.
  int group = static_cast<int>(1u << layer);
  int mask = static_cast<int>(layers::CollisionMask(layer));
  // Leaving and re-entering throws away the object's found pairs, so it is done only when the
  // filter differs.
  if (h->m_collisionFilterGroup == group && h->m_collisionFilterMask == mask) return;
  // Pairs the broadphase has already found would go on colliding under the old filter,
  // so the object leaves the world and comes back under the new one.
  if (btRigidBody* body = btRigidBody::upcast(o)) {
    impl_->world.removeRigidBody(body);
    impl_->world.addRigidBody(body, group, mask);
  } else {
    impl_->world.removeCollisionObject(o);
    impl_->world.addCollisionObject(o, group, mask);
  }
}

// Builds the body's shape anew from its current colliders and takes ownership of them. The caller
// must have taken the body out of the world first, because the old shape is deleted here while the
// Bullet body still points at it; SyncBody then attaches the new shape.
void PhysicsWorld::RebuildBodyShape(Rigidbody* rb) {
  std::vector<Collider*> cols;
  rb->CollectColliders(cols);
  // Old shape goes; colliders are re-owned below.
  if (rb->compound_) {
    for (int i = 0; i < rb->compound_->getNumChildShapes(); ++i) delete rb->compound_->getChildShape(i);
  }
  delete rb->shape_;
  rb->shape_ = nullptr;
  rb->compound_ = nullptr;
  for (Collider* c : rb->shapeColliders_) {
    if (c && c->owner_ == rb) c->owner_ = nullptr;
  }
  rb->shapeColliders_.clear();

  Transform& bt = rb->transform();
  Pose bodyPose = bt.worldPose();
  // A collider that was scenery until now would otherwise be in the world twice, once alone and
  // once within the body.
  for (Collider* c : cols) RemoveStatic(c);
  // A lone collider on the body's own object with no offset shares the body's frame, so its shape
  // can be used directly. In other cases a compound is needed to hold the offset between the two
  // frames.
  bool single = cols.size() == 1 && &cols[0]->gameObject() == &rb->gameObject() && cols[0]->center == Vec3::Zero();
  if (cols.empty()) {
    rb->shape_ = new btEmptyShape();
  } else if (single) {
    Collider* c = cols[0];
    Vec3 s = c->transform().lossyScale();
    // Mirrored objects have negative scales, but shapes need positive sizes: a scale of (-2, 1, 1)
    // builds the same shape as (2, 1, 1).
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    rb->shape_ = c->BuildShape(s);
    // Records what the shape was built from, so that SyncBody can spot a change later.
    c->builtScale_ = s;
    c->builtSize_ = c->SizeKey();
    c->builtCenter_ = c->center;
    c->owner_ = rb;
    rb->shapeColliders_.push_back(c);
  } else {
    auto* comp = new btCompoundShape(true, static_cast<int>(cols.size()));
    for (Collider* c : cols) {
      Transform& ct = c->transform();
      Vec3 s = ct.lossyScale();
      s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
      btCollisionShape* child = c->BuildShape(s);
      Vec3 worldCenter = ct.TransformPoint(c->center);
      Quat inv = bodyPose.rotation.Inverse();
      // Expresses the collider in the body's frame. For an unrotated body at (0, 2, 0), a centre
      // at world (0, 3, 1) becomes (0, 1, 1). Scale is left out because it is already built into
      // the child shape.
      Pose local{inv * (worldCenter - bodyPose.position), inv * ct.rotation()};
      comp->addChildShape(ToBt(local), child);
      c->builtScale_ = s;
      c->builtSize_ = c->SizeKey();
      c->builtCenter_ = c->center;
      c->owner_ = rb;
      rb->shapeColliders_.push_back(c);
    }
    rb->compound_ = comp;
    rb->shape_ = comp;
  }
  // The proxy outlives rebuilds, and so does its order number, which is given out only once.
  if (!rb->proxy_) rb->proxy_ = new BodyProxy();
  rb->proxy_->body = rb;
  rb->proxy_->single = single ? cols[0] : nullptr;
  // Points at the body's own list rather than a copy, so slots that ForgetCollider empties are
  // seen here too.
  rb->proxy_->colliders = &rb->shapeColliders_;
  if (rb->proxy_->order == 0) rb->proxy_->order = nextOrder_++;
  rb->shapeDirty_ = false;
  rb->filterDirty_ = true;
  rb->appliedMass_ = -1;  // inertia follows the new shape
}

// Brings the Bullet body in line with the component. The order matters: shape, then body, then
// mass, then entry into the world, then gravity, axis locks, sweeping and filter. Each stage
// compares a stored applied or built value with the wanted one, so an unchanged body costs little.
// When the world is full the function returns before the later stages, and entry is tried again at
// the next sync.
void PhysicsWorld::SyncBody(Rigidbody* rb) {
  bool rebuilt = false;
  // Resized or rescaled colliders rebuild the shape.
  if (!rb->shapeDirty_) {
    for (Collider* c : rb->shapeColliders_) {
      if (!c) { rb->shapeDirty_ = true; break; }
      Vec3 s = c->transform().lossyScale();
      s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
      // Scale, size and centre are public settings that may change without a call to
      // ColliderChanged, so they are compared at every sync.
      if (!(s == c->builtScale_) || !(c->SizeKey() == c->builtSize_) || !(c->center == c->builtCenter_)) {
        rb->shapeDirty_ = true;
        break;
      }
    }
  }
  if (rb->shapeDirty_) {
    // Leaves the world before RebuildBodyShape deletes the shape that its broadphase entry and
    // contacts are based on.
    if (rb->body_ && rb->inWorld_) {
      impl_->world.removeRigidBody(rb->body_);
      rb->inWorld_ = false;
    }
    RebuildBodyShape(rb);
    rebuilt = true;
  }
  Pose pose = rb->transform().worldPose();
  if (!rb->body_) {
    // No motion state is given: placements travel through the teleport check in Step and through
    // WriteBack.
    btRigidBody::btRigidBodyConstructionInfo ci(rb->mass, nullptr, rb->shape_, btVector3(1, 1, 1));
    ci.m_startWorldTransform = ToBt(pose);
    ci.m_linearDamping = 0;
    ci.m_angularDamping = 0;
    rb->body_ = new btRigidBody(ci);
    rb->body_->setUserPointer(rb->proxy_);
    rb->body_->setSleepingThresholds(0.05f, 0.08f);
    // Marks the transform as already known, so the next step doesn't mistake the starting pose for
    // a teleport.
    rb->writtenStamp_ = rb->transform().changeStamp();
    rb->lastGoodPos_ = pose.position;
    rb->lastGoodRot_ = pose.rotation;
    rebuilt = true;
  } else if (rebuilt) {
    rb->body_->setCollisionShape(rb->shape_);
    rb->body_->setUserPointer(rb->proxy_);
  }
  // A body has one friction and one bounce in Bullet, so its first collider's material speaks for
  // the whole compound.
  if (!rb->shapeColliders_.empty() && rb->shapeColliders_[0]) {
    const PhysicsMaterial& m = rb->shapeColliders_[0]->material;
    rb->body_->setFriction(m.friction);
    rb->body_->setRestitution(m.bounciness);
  }
  bool kinematicChanged = rb->appliedKinematic_ != rb->isKinematic;
  if (rebuilt || kinematicChanged || rb->appliedMass_ != rb->mass) {
    // Bullet treats moving and kinematic bodies differently at the moment they are added, so the
    // body leaves and comes back with its new properties.
    if (rb->inWorld_) {
      impl_->world.removeRigidBody(rb->body_);
      rb->inWorld_ = false;
    }
    // Bullet takes a mass of zero as immovable, so even a zero or negative setting is raised to a
    // tiny positive mass.
    float m = rb->mass > 1e-6f ? rb->mass : 1e-6f;
    btVector3 inertia(0, 0, 0);
    if (rb->shape_ && !rb->shapeColliders_.empty()) {
      rb->shape_->calculateLocalInertia(m, inertia);
    } else {
      // Without colliders there is no shape to derive inertia from. A mass of 2 gets 0.2 about
      // each axis, enough for the body to turn under torque.
      inertia = btVector3(m * 0.1f, m * 0.1f, m * 0.1f);
    }
    int flags = rb->body_->getCollisionFlags();
    if (rb->isKinematic) {
      rb->body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->body_->setMassProps(0, btVector3(0, 0, 0));
      // A kinematic body must not fall asleep, or moves made by the game could go unnoticed.
      rb->body_->setActivationState(DISABLE_DEACTIVATION);
      rb->body_->setLinearVelocity(btVector3(0, 0, 0));
      rb->body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
      rb->body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->body_->setMassProps(m, inertia);
      // The plain setActivationState refuses to leave DISABLE_DEACTIVATION, so the state is forced
      // when a body stops being kinematic.
      rb->body_->forceActivationState(ACTIVE_TAG);
      rb->body_->setDeactivationTime(0);
    }
    rb->body_->updateInertiaTensor();
    rb->appliedMass_ = rb->mass;
    rb->appliedKinematic_ = rb->isKinematic;
    rb->appliedGravity_ = !rb->useGravity;  // force the gravity refresh below
    // A marker that differs from ordinary lock settings, so the factors are written again.
    rb->appliedConstraints_ = 0xFF;
  }
  if (!rb->inWorld_) {
    if (!HasRoom(rb->gameObject().name.c_str())) return;
    impl_->world.addRigidBody(rb->body_);
    rb->inWorld_ = true;
    // The body was added with Bullet's default filter, so the last stage must replace it with the
    // layer's own.
    rb->filterDirty_ = true;
    rb->appliedGravity_ = !rb->useGravity;
  }
  // Bullet stores gravity as a force computed from the mass at the time of the call, which is why
  // a change of mass has to come through here again. The flag keeps the world from putting its own
  // gravity back on a body that has opted out.
  if (rb->appliedGravity_ != rb->useGravity) {
    if (rb->useGravity) {
      rb->body_->setFlags(rb->body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->body_->setGravity(impl_->world.getGravity());
    } else {
      rb->body_->setFlags(rb->body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->body_->setGravity(btVector3(0, 0, 0));
    }
    rb->appliedGravity_ = rb->useGravity;
  }
  if (rb->appliedConstraints_ != rb->constraints) {
    uint8_t c = rb->constraints;
    // A factor of 0 removes solver impulses along that world axis and 1 lets them through.
    rb->body_->setLinearFactor(btVector3((c & kFreezePositionX) ? 0.f : 1.f, (c & kFreezePositionY) ? 0.f : 1.f,
                                         (c & kFreezePositionZ) ? 0.f : 1.f));
    rb->body_->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0.f : 1.f, (c & kFreezeRotationY) ? 0.f : 1.f,
                                          (c & kFreezeRotationZ) ? 0.f : 1.f));
    rb->appliedConstraints_ = c;
  }
  if (rb->appliedCcd_ != rb->collisionDetection || rebuilt) {
    if (rb->collisionDetection == CollisionDetection::Continuous && rb->shape_) {
      btVector3 mn, mx;
      rb->shape_->getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 ext = mx - mn;
      float minExt = std::min(ext.x(), std::min(ext.y(), ext.z()));
      // Sweeping starts once a step moves the body further than half its thinnest side, the point
      // where it could begin to pass through things. A body 0.2 thick sweeps after 0.1 of travel,
      // with a sphere of radius 0.08 that fits inside it.
      rb->body_->setCcdMotionThreshold(minExt * 0.5f);
      rb->body_->setCcdSweptSphereRadius(minExt * 0.4f);
    } else {
      rb->body_->setCcdMotionThreshold(0);
      rb->body_->setCcdSweptSphereRadius(0);
    }
    rb->appliedCcd_ = rb->collisionDetection;
  }
  if (rb->filterDirty_ || layerVersion_ != layers::Version()) {
    int layer = rb->gameObject().layer();
    // The first collider's layer takes precedence over the body object's own. There is one filter
    // per body, so colliders on other layers follow it as well.
    if (!rb->shapeColliders_.empty() && rb->shapeColliders_[0]) layer = rb->shapeColliders_[0]->gameObject().layer();
    rb->proxy_->layer = layer;
    ApplyFilter(rb->body_, layer, false);
    rb->filterDirty_ = false;
  }
}

// Brings a separate collider's object in line with its component. A change of size, scale or
// trigger state makes a new shape and object; a move, a new centre or a new filter updates the
// existing one. If nothing differs it returns early.
void PhysicsWorld::SyncStatic(Collider* c) {
  Transform& t = c->transform();
  Vec3 s = t.lossyScale();
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  bool needShape = !c->staticShape_ || !(s == c->builtScale_) || !(c->SizeKey() == c->builtSize_) ||
                   c->builtTrigger_ != c->isTrigger;
  bool moved = c->writtenStamp_ != t.changeStamp() || !(c->center == c->builtCenter_);
  if (!needShape && !moved && !c->filterDirty_ && layerVersion_ == layers::Version()) return;
  Pose pose{t.TransformPoint(c->center), t.rotation()};
  if (needShape) {
    if (c->staticObject_) {
      impl_->world.removeCollisionObject(c->staticObject_);
      delete c->staticObject_;
      c->staticObject_ = nullptr;
    }
    delete c->staticShape_;
    c->staticShape_ = nullptr;
    // The shape is still null at this point, so needShape holds again next time and the attempt is
    // repeated.
    if (!HasRoom(c->gameObject().name.c_str())) return;  // tried again at the next step
    c->staticShape_ = c->BuildShape(s);
    c->builtScale_ = s;
    c->builtSize_ = c->SizeKey();
    c->builtTrigger_ = c->isTrigger;
    if (!c->proxy_) c->proxy_ = new BodyProxy();
    c->proxy_->single = c;
    c->proxy_->body = nullptr;
    if (c->proxy_->order == 0) c->proxy_->order = nextOrder_++;
    auto* o = new btCollisionObject();
    o->setCollisionShape(c->staticShape_);
    o->setUserPointer(c->proxy_);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // A trigger that rides on a body must still see scenery, so it is not "static".
    if (c->isTrigger) flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | (c->attachedRigidbody() ? 0 : flags);
    o->setCollisionFlags(flags);
    o->setWorldTransform(ToBt(pose));
    o->setFriction(c->material.friction);
    o->setRestitution(c->material.bounciness);
    int layer = c->gameObject().layer();
    c->proxy_->layer = layer;
    impl_->world.addCollisionObject(o, static_cast<int>(1u << layer), static_cast<int>(layers::CollisionMask(layer)));
    c->staticObject_ = o;
    c->filterDirty_ = false;
  } else {
    c->staticObject_->setWorldTransform(ToBt(pose));
    c->staticObject_->setFriction(c->material.friction);
    c->staticObject_->setRestitution(c->material.bounciness);
    // Gives the broadphase the new bounds, so pairs are looked for where the collider is now.
    impl_->world.updateSingleAabb(c->staticObject_);
    if (c->filterDirty_ || layerVersion_ != layers::Version()) {
      c->proxy_->layer = c->gameObject().layer();
      ApplyFilter(c->staticObject_, c->proxy_->layer, c->isTrigger);
      c->filterDirty_ = false;
    }
  }
  c->builtCenter_ = c->center;
  // Stamped last, so the next sync sees only moves made after this one.
  c->writtenStamp_ = t.changeStamp();
}

// Copies the simulated pose to the transform. If a position, rotation or velocity is NaN or
// infinite, the body goes back to its last finite pose at rest, so the bad value can't spread
// through the scene or into the next step.
void PhysicsWorld::WriteBack(Rigidbody* rb) {
  btRigidBody* b = rb->body_;
  const btTransform& t = b->getWorldTransform();
  Pose p = FromBt(t);
  Vec3 v = FromBt(b->getLinearVelocity());
  Vec3 w = FromBt(b->getAngularVelocity());
  if (!p.position.IsFinite() || !p.rotation.IsFinite() || !v.IsFinite() || !w.IsFinite()) {
    ++nanEvents_;
    log::Error("Physics produced a non-finite placement for '{}'; restored its last good one",
               rb->gameObject().name);
    btTransform good(ToBt(rb->lastGoodRot_), ToBt(rb->lastGoodPos_));
    b->setWorldTransform(good);
    // Both transforms must be restored, as the interpolation one also feeds later calculations.
    b->setInterpolationWorldTransform(good);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    p = {rb->lastGoodPos_, rb->lastGoodRot_};
  } else {
    rb->lastGoodPos_ = p.position;
    rb->lastGoodRot_ = p.rotation;
  }
  rb->transform().SetPositionAndRotation(p.position, p.rotation);
  // Takes the stamp after the write. Otherwise Step would read our own write as a move by the
  // game, teleport the body and wake it at every step, so it could never sleep.
  rb->writtenStamp_ = rb->transform().changeStamp();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
  // A zero or negative step leaves everything as it was, and no contact callbacks are sent.
  if (dt <= 0) return;
  const auto stepStart = std::chrono::steady_clock::now();
  lastDt_ = dt;
  // 1. Settings, shapes, teleports, forces.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    SyncBody(rb);
    btRigidBody* b = rb->body_;
    Transform& t = rb->transform();
    if (rb->writtenStamp_ != t.changeStamp()) {
      // Game code moved the object: teleport, keeping the velocity.
      btTransform tr = ToBt(t.worldPose());
      // Both transforms get the new pose, so the jump isn't taken for movement and turned into
      // speed.
      b->setWorldTransform(tr);
      b->setInterpolationWorldTransform(tr);
      b->activate(true);
      impl_->world.updateSingleAabb(b);
      rb->writtenStamp_ = t.changeStamp();
    }
    if (rb->isKinematic) {
      btTransform cur = b->getWorldTransform();
      // Bullet derives a kinematic body's velocity from the gap between its interpolation
      // transform and its world transform. The first stays at the old pose and the second goes to
      // the target: 0.1 units in a step of 0.02 s gives 5 units per second, which is passed on to
      // whatever the body touches. Without a target the gap is zero and so is the speed.
      b->setInterpolationWorldTransform(cur);
      if (rb->hasMoveTarget_ || rb->hasMoveRot_) {
        btTransform target = cur;
        if (rb->hasMoveTarget_) target.setOrigin(ToBt(rb->movePos_));
        if (rb->hasMoveRot_) target.setRotation(ToBt(rb->moveRot_));
        b->setWorldTransform(target);
      }
      rb->hasMoveTarget_ = rb->hasMoveRot_ = false;
      // Pushes on a kinematic body are dropped, so they can't burst out later when it becomes
      // dynamic.
      rb->pendingDv_ = rb->pendingDw_ = Vec3();
      continue;
    }
    rb->hasMoveTarget_ = rb->hasMoveRot_ = false;
    Vec3 v = FromBt(b->getLinearVelocity());
    Vec3 w = FromBt(b->getAngularVelocity());
    bool pushed = rb->pendingDv_.SqrLength() > 0 || rb->pendingDw_.SqrLength() > 0;
    Vec3 lf = FromBt(b->getLinearFactor());
    Vec3 af = FromBt(b->getAngularFactor());
    // Frozen axes take no push: a change of (3, 4, 0) with x locked adds (0, 4, 0).
    v += Vec3::Scale(rb->pendingDv_, lf);
    w += Vec3::Scale(rb->pendingDw_, af);
    rb->pendingDv_ = rb->pendingDw_ = Vec3();
    // Dividing keeps drag stable at any strength, as it can slow a body but never reverse it. A
    // speed of 10 with drag 1 and a step of 0.02 s becomes about 9.8.
    if (rb->drag > 0) v /= (1.0f + rb->drag * dt);
    if (rb->angularDrag > 0) w /= (1.0f + rb->angularDrag * dt);
    float wl = w.Length();
    // Scales the whole vector, so the direction is kept: 14 with a maximum of 7 is multiplied by
    // 0.5. A negative maximum means no limit.
    if (rb->maxAngularVelocity >= 0 && wl > rb->maxAngularVelocity && wl > 0) w *= rb->maxAngularVelocity / wl;
    float vl = v.Length();
    if (rb->maxLinearVelocity >= 0 && vl > rb->maxLinearVelocity && vl > 0) v *= rb->maxLinearVelocity / vl;
    b->setLinearVelocity(ToBt(v));
    b->setAngularVelocity(ToBt(w));
    // Kept for DispatchContacts, which needs the speed from before the solver changes it.
    rb->preStepVelocity_ = v;
    // Setting a velocity doesn't wake a sleeping body, so a push has to do it.
    if (pushed) b->activate(true);
  }
  // Runs after the bodies, whose rebuilds may have taken colliders out of statics_. Joints follow
  // because a constraint needs its Bullet bodies to exist.
  for (size_t i = 0; i < statics_.size(); ++i) SyncStatic(statics_[i]);
  for (size_t i = 0; i < joints_.size(); ++i) SyncJoint(joints_[i]);
  // Project before the solver sees a big joint error (a teleport of one side), so it does
  // not turn that error into a violent velocity.
  for (size_t i = 0; i < joints_.size(); ++i) ProjectJoint(joints_[i]);
  // Recorded only after every body and static has compared itself with the old value; any earlier,
  // and those still to come would miss a matrix change.
  layerVersion_ = layers::Version();

  // 2. The physics engine itself.
  const auto engineStart = std::chrono::steady_clock::now();
  // With zero substeps allowed, Bullet advances by exactly dt in a single step and keeps no
  // leftover time.
  impl_->world.stepSimulation(dt, 0, dt);
  engineSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - engineStart).count();

  // 3. Placements back to the transforms, speed limits, joint projection.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* rb = bodies_[i];
    btRigidBody* b = rb->body_;
    if (!b) continue;
    if (!rb->isKinematic) {
      // The limits are applied again because gravity and contact impulses may have raised the
      // speeds during the step.
      btVector3 w = b->getAngularVelocity();
      float wl = w.length();
      if (rb->maxAngularVelocity >= 0 && wl > rb->maxAngularVelocity && wl > 0) {
        b->setAngularVelocity(w * (rb->maxAngularVelocity / wl));
      }
      btVector3 v = b->getLinearVelocity();
      float vl = v.length();
      if (rb->maxLinearVelocity >= 0 && vl > rb->maxLinearVelocity && vl > 0) {
        b->setLinearVelocity(v * (rb->maxLinearVelocity / vl));
      }
    }
    // A sleeping body hasn't moved, so its transform and change stamp are left alone. Kinematic
    // bodies are always written.
    if (b->isActive() || rb->isKinematic) WriteBack(rb);
  }
  // Projected once more, for the error that the solver left behind.
  for (size_t i = 0; i < joints_.size(); ++i) ProjectJoint(joints_[i]);
  for (size_t i = 0; i < joints_.size(); ++i) {
    Joint* j = joints_[i];
    // Bullet disables a constraint when its impulse passes the breaking threshold, so a disabled
    // joint not yet marked has just given way. The mark keeps the break from being handled twice.
    if (j->constraint_ && !j->constraint_->isEnabled() && !j->broken_) {
      j->broken_ = true;
      log::Info("Joint on '{}' broke", j->gameObject().name);
      world_.Destroy(j);
    }
  }

  // 4. Contacts, delivered after the physics engine is done.
  DispatchContacts();
  stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
}

// Kinematic bodies are left out: they are barred from sleeping and would always count as active.
int PhysicsWorld::ActiveBodyCount() const {
  int n = 0;
  for (const Rigidbody* rb : bodies_) {
    if (rb->body_ && !rb->isKinematic && rb->body_->isActive()) ++n;
  }
  return n;
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Deliver(World& w, GameObject& target, int kind, const Collision& col, Collider* otherForTrigger) {
  auto& comps = target.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->IsDestroyRequested()) continue;
    try {
      switch (kind) {
        case 0: c->OnCollisionBegin(col); break;
        case 1: c->OnCollisionStay(col); break;
        case 2: c->OnCollisionExit(col); break;
        case 3: c->OnTriggerBegin(*otherForTrigger); break;
        case 4: c->OnTriggerStay(*otherForTrigger); break;
        case 5: c->OnTriggerExit(*otherForTrigger); break;
        default: break;
      }
    } catch (const std::exception& e) {
      w.ReportHookFailure(c, "collision callback", e.what());
    }
  }
}

// Turns Bullet's manifolds into callbacks in four stages: collect touching points, sort them by
// collider pair, group them into one record per pair, and compare those records with the last
// step's. All records are complete before the first callback runs, so what a handler does can't
// alter which pairs were found.
void PhysicsWorld::DispatchContacts() {
  PhysicsImpl& im = *impl_;
  // The body a touching collider moves with. A solid collider the engine holds as a still
  // object has none (until the next step's sync sees a new parent), so only triggers and
  // colliders outside the engine walk up the hierarchy.
  auto bodyOf = [](const Collider* c) -> Rigidbody* {
    if (c->owner_) return c->owner_;
    if (c->staticObject_ && !c->isTrigger) return nullptr;
    return c->attachedRigidbody();
  };
  im.raw.clear();
  uint64_t seq = 0;
  int manifolds = im.dispatcher.getNumManifolds();
  for (int mi = 0; mi < manifolds; ++mi) {
    btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(mi);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    BodyProxy* pa = ProxyOf(oa);
    BodyProxy* pb = ProxyOf(ob);
    if (!pa || !pb) continue;
    bool trigger = IsTriggerObject(oa) || IsTriggerObject(ob);
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Bullet also keeps points where the surfaces are only near each other. A gap of 0.015 is
      // dropped, while 0.005 or an overlap of -0.002 counts as touching.
      if (p.getDistance() > kContactOffset) continue;
      Collider* ca = pa->ColliderFor(p.m_index0);
      Collider* cb = pb->ColliderFor(p.m_index1);
      if (!ca || !cb || ca == cb) continue;
      PhysicsImpl::RawPoint r;
      r.trigger = trigger;
      r.seq = seq++;
      ContactPoint cp;
      cp.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
      cp.separation = p.getDistance();
      Vec3 nOnB = FromBt(p.m_normalWorldOnB);  // from B towards A
      // The lower instance id always comes first, so a pair has the same key whichever way round
      // Bullet stores it. The normal is turned along with the swap and points towards thisCollider
      // in both cases.
      if (ca->InstanceId() < cb->InstanceId()) {
        r.keyA = ca->InstanceId();
        r.keyB = cb->InstanceId();
        r.a = ca;
        r.b = cb;
        cp.normal = nOnB;
      } else {
        r.keyA = cb->InstanceId();
        r.keyB = ca->InstanceId();
        r.a = cb;
        r.b = ca;
        cp.normal = -nOnB;
      }
      cp.thisCollider = r.a;
      cp.otherCollider = r.b;
      r.pt = cp;
      im.raw.push_back(r);
    }
  }
  // Sorting brings together the points of a pair, which may come from several manifolds, and puts
  // pairs in the order the merge below relies on. The sequence number keeps points in their found
  // order, since std::sort alone doesn't preserve it for equal keys.
  std::sort(im.raw.begin(), im.raw.end(), [](const PhysicsImpl::RawPoint& x, const PhysicsImpl::RawPoint& y) {
    if (x.keyA != y.keyA) return x.keyA < y.keyA;
    if (x.keyB != y.keyB) return x.keyB < y.keyB;
    return x.seq < y.seq;
  });
  // The last step's records move to `previous` without copying, and the old buffer is reused for
  // the new ones.
  im.previous.swap(im.current);
  im.current.clear();
  im.points.clear();
  for (size_t i = 0; i < im.raw.size();) {
    size_t j = i;
    PhysicsImpl::Record rec;
    rec.keyA = im.raw[i].keyA;
    rec.keyB = im.raw[i].keyB;
    rec.a = im.raw[i].a;
    rec.b = im.raw[i].b;
    rec.trigger = im.raw[i].trigger;
    // Stored as an index because im.points may still move in memory as it grows. Sorted keys
    // (1,2), (1,2), (1,4) give one record with first 0 and count 2, then one with first 2 and
    // count 1.
    rec.first = static_cast<uint32_t>(im.points.size());
    while (j < im.raw.size() && im.raw[j].keyA == rec.keyA && im.raw[j].keyB == rec.keyB) {
      im.points.push_back(im.raw[j].pt);
      ++j;
    }
    rec.count = static_cast<uint32_t>(im.points.size()) - rec.first;
    Rigidbody* ra = bodyOf(rec.a.Get());
    Rigidbody* rbb = bodyOf(rec.b.Get());
    // Impact speeds: the bodies' velocities going into the step, before the solver
    // resolved the contact (afterwards two bodies that met are moving together).
    auto impactVelocity = [](Rigidbody* r) { return !r ? Vec3() : r->isKinematic ? r->velocity() : r->preStepVelocity_; };
    // Step sets preStepVelocity_ only for dynamic bodies, so a kinematic one is asked for its
    // velocity instead.
    rec.velA = impactVelocity(ra);
    rec.velB = impactVelocity(rbb);
    im.current.push_back(rec);
    i = j;
  }

  // Compare with the last step: begin / stay now, exit for pairs that ended.
  auto deliverPair = [&](const PhysicsImpl::Record& rec, bool began, bool ended) {
    // Each side is told in turn, with the other collider as its partner. The references are read
    // afresh for the second side, because a callback on the first may have destroyed a collider.
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? rec.a.Get() : rec.b.Get();
      Collider* other = side == 0 ? rec.b.Get() : rec.a.Get();
      if (!self || !other) return;
      Collision col;
      col.thisCollider = self;
      col.collider = other;
      col.gameObject = &other->gameObject();
      col.rigidbody = bodyOf(other);
      Vec3 vs = side == 0 ? rec.velA : rec.velB;
      Vec3 vo = side == 0 ? rec.velB : rec.velA;
      // The other's velocity as seen from this side: 3 against -1 along one axis gives -4 here and
      // +4 for the partner.
      col.relativeVelocity = vo - vs;
      // An ended pair has no points in this step, so exit callbacks get a count of zero and the
      // velocities recorded when the pair last touched.
      if (!ended && rec.count > 0) {
        if (side == 0) {
          col.contacts = &im.points[rec.first];
        } else {
          // Points are stored from the first side's view, so the second gets a copy with normals
          // and colliders turned round. The buffer is reused for the next pair, so a handler must
          // copy any contacts it wants to keep.
          im.flipped.assign(im.points.begin() + rec.first, im.points.begin() + rec.first + rec.count);
          for (auto& cp : im.flipped) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
          }
          col.contacts = im.flipped.data();
        }
        col.contactCount = static_cast<int>(rec.count);
      }
      // Gives the number that Deliver switches on: 0, 1 and 2 for collision begin, stay and exit,
      // and 3, 4 and 5 for the same with triggers.
      int kind = rec.trigger ? (ended ? 5 : (began ? 3 : 4)) : (ended ? 2 : (began ? 0 : 1));
      GameObject& go = self->gameObject();
      Deliver(world_, go, kind, col, other);
      Rigidbody* body = bodyOf(self);
      // When the collider sits on a child object, the body's own object hears of the contact as
      // well. If both are the same object, it has already been told.
      if (body && &body->gameObject() != &go && !body->IsDestroyRequested()) {
        if (!rec.a || !rec.b) return;
        Deliver(world_, body->gameObject(), kind, col, other);
      }
    }
  };

  // Walks both sorted lists together. With (1,2), (1,5) before and (1,3), (1,5) now: (1,2) is
  // passed over and so has ended, (1,3) is new, and (1,5) is in both and stays.
  size_t pi = 0;
  std::vector<const PhysicsImpl::Record*>& exits = im.exits;
  // Exits are gathered during the walk and sent after all begins and stays. The pointers lead into
  // im.previous, which must not change until they have been delivered.
  exits.clear();
  for (const auto& rec : im.current) {
    while (pi < im.previous.size() &&
           (im.previous[pi].keyA < rec.keyA || (im.previous[pi].keyA == rec.keyA && im.previous[pi].keyB < rec.keyB))) {
      exits.push_back(&im.previous[pi]);
      ++pi;
    }
    bool stayed = pi < im.previous.size() && im.previous[pi].keyA == rec.keyA && im.previous[pi].keyB == rec.keyB;
    if (stayed) ++pi;
    deliverPair(rec, !stayed, false);
  }
  // Whatever is left sorts after the last current pair, so it has ended too.
  for (; pi < im.previous.size(); ++pi) exits.push_back(&im.previous[pi]);
  for (const auto* rec : exits) deliverPair(*rec, false, true);
}

// ---------------------------------------------------------------- queries

namespace {

// Collects ray hits in one of two ways: the nearest only, or all of them when `all` is set.
struct RayCallback : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  TriggerQuery triggers;
  bool all = false;
  struct Hit {
    float fraction;
    const btCollisionObject* obj;
    int child;
    btVector3 normal;
  };
  std::vector<Hit> hits;
  // Real fractions run from 0 to 1, so a start of 2 lets the first hit win.
  Hit best{2.0f, nullptr, -1, btVector3(0, 0, 0)};
  bool needsCollision(btBroadphaseProxy* proxy) const override { return FilterAccepts(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet may give the normal in the object's own space, in which case the object's rotation
    // brings it into the world.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Hit h{static_cast<float>(r.m_hitFraction), r.m_collisionObject, child, n};
    if (all) {
      hits.push_back(h);
      // The closest fraction is returned unchanged, so the ray isn't shortened and objects further
      // along are still tested.
      return m_closestHitFraction;
    }
    if (h.fraction < best.fraction) best = h;
    // Shortens the ray to this hit, so that anything behind it can be skipped.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  LayerMask mask;
  TriggerQuery triggers;
  const btCollisionObject* obj = nullptr;
  int child = -1;
  btVector3 normal, point;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return FilterAccepts(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction <= btScalar(1e-4)) return m_closestHitFraction;  // started inside it
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    obj = r.m_hitCollisionObject;
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite its name, this field holds a world-space point for convex sweeps.
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

// Gathers the colliders that touch a probe, each one once, however many points it touches at.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  LayerMask mask;
  TriggerQuery triggers;
  const btCollisionObject* self = nullptr;
  std::vector<Collider*>* out = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && FilterAccepts(proxy, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Contact tests also report near misses; a positive distance means a gap.
    if (cp.getDistance() > 0.0f) return 0;
    const btCollisionObject* o = w0->getCollisionObject();
    int idx = i0;
    // The probe may come as either of the two objects, so the other one and its child index are
    // picked here.
    if (o == self) {
      o = w1->getCollisionObject();
      idx = i1;
    }
    BodyProxy* p = ProxyOf(o);
    if (!p) return 0;
    Collider* c = p->ColliderFor(idx);
    if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

// An infinite length would turn zero direction components into NaN, as infinity times 0 has no
// value, so lengths are capped at 100000.
float SafeDistance(float d) { return std::isfinite(d) ? std::min(d, 1.0e5f) : 1.0e5f; }

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, TriggerQuery triggers) const {
  // The direction may have any length. A zero direction finds nothing, and a miss leaves `hit`
  // untouched.
  Vec3 d = direction.Normalized();
  if (d.SqrLength() == 0 || maxDistance <= 0) return false;
  float len = SafeDistance(maxDistance);
  btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
  RayCallback cb;
  cb.mask = mask;
  cb.triggers = triggers;
  rayshapes::RayTest(impl_->world, from, to, cb);
  if (!cb.best.obj) return false;
  BodyProxy* p = ProxyOf(cb.best.obj);
  // The fraction runs along the ray from origin to end, so 0.25 of a ray 40 long is a distance of
  // 10.
  hit.distance = cb.best.fraction * len;
  hit.point = origin + d * hit.distance;
  hit.normal = FromBt(cb.best.normal).Normalized();
  hit.collider = p ? p->ColliderFor(cb.best.child) : nullptr;
  hit.rigidbody = p ? p->body : nullptr;
  return hit.collider != nullptr;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask mask, TriggerQuery triggers) const {
  hits.clear();
  Vec3 d = direction.Normalized();
  if (d.SqrLength() == 0 || maxDistance <= 0) return 0;
  float len = SafeDistance(maxDistance);
  RayCallback cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.all = true;
  rayshapes::RayTest(impl_->world, ToBt(origin), ToBt(origin + d * len), cb);
  // Hits arrive in the order objects are visited, so they are sorted nearest first; equal
  // distances keep their arrival order.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (auto& h : cb.hits) {
    BodyProxy* p = ProxyOf(h.obj);
    RaycastHit r;
    r.distance = h.fraction * len;
    r.point = origin + d * r.distance;
    r.normal = FromBt(h.normal).Normalized();
    r.collider = p ? p->ColliderFor(h.child) : nullptr;
    r.rigidbody = p ? p->body : nullptr;
    if (r.collider) hits.push_back(r);
  }
  return static_cast<int>(hits.size());
}

// Moves a sphere along the line and reports its first touch. The distance is how far the centre
// travels, not how far away the touched point is. Objects the sphere already overlaps at the start
// are skipped by SweepCallback; OverlapSphere finds those.
bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, TriggerQuery triggers) const {
  Vec3 d = direction.Normalized();
  if (d.SqrLength() == 0 || maxDistance <= 0 || radius <= 0) return false;
  float len = SafeDistance(maxDistance);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * len));
  SweepCallback cb;
  cb.mask = mask;
  cb.triggers = triggers;
  impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
  if (!cb.obj) return false;
  BodyProxy* p = ProxyOf(cb.obj);
  hit.distance = cb.m_closestHitFraction * len;
  hit.point = FromBt(cb.point);
  hit.normal = FromBt(cb.normal).Normalized();
  hit.collider = p ? p->ColliderFor(cb.child) : nullptr;
  hit.rigidbody = p ? p->body : nullptr;
  return hit.collider != nullptr;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                TriggerQuery triggers) const {
  out.clear();
  if (radius <= 0) return 0;
  btSphereShape sphere(radius);
  // The probe lives on the stack and is never added to the world, so it can't affect the
  // simulation.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.self = &probe;
  cb.out = &out;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  impl_->world.contactTest(&probe, cb);
  return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::vector<Collider*>& out, LayerMask mask, TriggerQuery triggers) const {
  out.clear();
  // Negative half extents are accepted and give the same box as positive ones.
  Vec3 he{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  btBoxShape box(ToBt(he));
  box.setMargin(0);
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(btTransform(ToBt(rotation), ToBt(center)));
  OverlapCallback cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.self = &probe;
  cb.out = &out;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  impl_->world.contactTest(&probe, cb);
  return static_cast<int>(out.size());
}

// Works on whole collision objects: for a collider that is part of a body, the setting covers
// every collider in that body. Two colliders of the same body are one object, so there is nothing
// to set.
void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b) return;
  auto objectOf = [](Collider* c) -> btCollisionObject* {
    if (c->staticObject_) return c->staticObject_;
    if (Rigidbody* rb = c->attachedRigidbody()) return rb->native();
    return nullptr;
  };
  btCollisionObject* oa = objectOf(a);
  btCollisionObject* ob = objectOf(b);
  if (!oa || !ob || oa == ob) return;
  oa->setIgnoreCollisionCheck(ob, ignore);
  ob->setIgnoreCollisionCheck(oa, ignore);
  // A pair that the broadphase has already found would otherwise go on colliding, so it is dropped
  // together with its contacts.
  if (ignore && oa->getBroadphaseHandle()) {
    impl_->broadphase->getOverlappingPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                                       ob->getBroadphaseHandle(), &impl_->dispatcher);
  }
}

PhysicsWorld& Physics::Current() { return World::Current().physics(); }

}  // namespace rb
