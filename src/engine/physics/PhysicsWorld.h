// The physics of one world, on Bullet: bodies, static scenery, joints, the fixed step,
// contact callbacks and queries. The only place that knows the physics library.
//
// One step: refresh changed settings, shapes and filters; teleport bodies whose
// transforms game code moved; apply the collected forces, drag and speed limits; step
// the physics engine; write the bodies' placements back to their transforms (a
// non-finite result is counted, logged and undone); project stretched joints; turn this
// step's contacts into begin / stay / exit callbacks. Nothing changes the physics world
// while the physics engine is running.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Math.h"
#include "engine/physics/Layers.h"

namespace rb {

class World;
class GameObject;
class Rigidbody;
class Collider;
class Joint;
struct PhysicsImpl;
struct PhysicsDebugView;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // points from the other collider towards this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What one side of a contact is told about the other.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object (the collider's)
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, null for scenery
  Collider* thisCollider = nullptr;
  Vec3 relativeVelocity;             // other's velocity minus this one's at the first contact
  const ContactPoint* contacts = nullptr;
  int contactCount = 0;
  const ContactPoint& GetContact(int i) const { return contacts[i]; }
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

enum class TriggerQuery : uint8_t { Collide, Ignore };

// Glue between a physics-engine object and our components.
struct BodyProxy {
  Rigidbody* body = nullptr;                 // null for static scenery and triggers
  std::vector<Collider*>* colliders = nullptr;  // compound child index -> collider
  Collider* single = nullptr;                // the collider of a single-shape object
  Collider* ColliderFor(int childIndex) const;
  int layer = 0;
  uint64_t order = 0;  // creation order, for deterministic sorting
};

// How a world's physics engine is set up. Worlds take the defaults when they are made;
// benchmarks change them to compare set-ups.
struct PhysicsTuning {
  // Solver iterations per step for the contacts (more: stiffer contacts and joints, more
  // time). Twelve: with 11 and fewer the stickman's slowest stop from a run takes
  // 0.52-0.55 s, not half a second.
  int solverIterations = 12;
  // Solver iterations of the joints alone (0: as many as the contacts). The stickman's
  // joints are most of the solver's rows; six keep it standing, running, stopping and
  // getting up as twelve do (the locomotion probe passes; eight, oddly, stops a run a tenth
  // of a second late, and four overshoots too), at half their work.
  int jointSolverIterations = 6;
  // A joint between two bodies held in the play plane leaves out the rows that could only
  // push across the plane or turn it out of the plane (the bodies cannot move that way): its
  // motion is the same, at about a quarter less solver work in a fight.
  bool skipOutOfPlaneRows = true;
  // The sweep-and-prune broadphase over a fixed box (cheaper than the tree for a world of a
  // few hundred objects, and capped at kMaxObjects); false: the dynamic tree.
  bool sweepBroadphase = true;

  static PhysicsTuning& Defaults();
};

class PhysicsWorld {
 public:
  // The most collision objects (bodies, scenery, triggers) one world holds with the sweep
  // broadphase; more are refused with a log line.
  static constexpr int kMaxObjects = 4000;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // Solver iterations per step (more: stiffer joints, more time).
  void SetSolverIterations(int n);
  int SolverIterations() const;
  const PhysicsTuning& tuning() const { return tuning_; }

  void Step(float dt);
  // Seconds spent inside the physics engine's own step, over all steps so far: what the
  // game costs on top of it is the rest of a step (benchmarks).
  double EngineSeconds() const { return engineSeconds_; }
  // Seconds spent in whole physics steps (Step: syncing, the engine, writing back, the
  // contact callbacks), over all steps so far (the developer tools' frame figures).
  double StepSeconds() const { return stepSeconds_; }
  // The number of bodies the physics engine is moving (not asleep, not kinematic).
  int ActiveBodyCount() const;

  // Queries; the mask selects the layers seen.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
               LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::Collide) const;
  // Every hit along the ray, nearest first.
  int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits, float maxDistance,
                 LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::Collide) const;
  // A sphere swept along the ray; colliders it starts inside are not reported.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                  LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::Collide) const;
  // Colliders touching the sphere or box, each once, in a deterministic order.
  int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                    LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::Collide) const;
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::vector<Collider*>& out,
                 LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::Collide) const;

  // Stops two colliders from touching each other (or lets them again).
  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

  // Everything the physics engine holds as it is now, for drawing it over the scene
  // (PhysicsDebug.h); `out` keeps its buffers from one call to the next.
  void CollectDebugView(PhysicsDebugView& out) const;

  // Non-finite body placements found (and undone) since the world began.
  uint64_t nanEvents() const { return nanEvents_; }
  int bodyCount() const;
  int contactPairCount() const;

  // Used by the components.
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void AddStatic(Collider* c);
  void RemoveStatic(Collider* c);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  void ColliderChanged(Collider* c);
  void ForgetCollider(Collider* c);
  float StepLength() const;

 private:
  friend class Joint;
  friend class Rigidbody;
  friend class Collider;
  void SyncBody(Rigidbody* rb);
  void RebuildBodyShape(Rigidbody* rb);
  void SyncStatic(Collider* c);
  void SyncJoint(Joint* j);
  void BuildJoint(Joint* j);
  void ProjectJoint(Joint* j);
  void WriteBack(Rigidbody* rb);
  void ApplyFilter(void* object, int layer, bool isTrigger);
  // Whether the broadphase has room for one more object (logs once when it has not).
  bool HasRoom(const char* what);
  void DispatchContacts();
  // Hands one contact event to every component of `target` (kind: 0-2 collision begin, stay,
  // exit; 3-5 trigger begin, stay, exit).
  static void Deliver(World& w, GameObject& target, int kind, const Collision& col, Collider* otherForTrigger);

  World& world_;
  PhysicsTuning tuning_;
  std::unique_ptr<PhysicsImpl> impl_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> statics_;
  std::vector<Joint*> joints_;
  uint64_t nanEvents_ = 0;
  uint64_t layerVersion_ = 0;
  uint64_t nextOrder_ = 1;
  float lastDt_ = 1.0f / 60.0f;
  double engineSeconds_ = 0;
  bool warnedFull_ = false;
  double stepSeconds_ = 0;
};

// Queries on the current world's physics.
namespace Physics {
PhysicsWorld& Current();
inline bool Raycast(const Vec3& o, const Vec3& d, RaycastHit& h, float maxDist, LayerMask m = LayerMask::Everything()) {
  return Current().Raycast(o, d, h, maxDist, m);
}
inline int OverlapSphere(const Vec3& c, float r, std::vector<Collider*>& out, LayerMask m = LayerMask::Everything()) {
  return Current().OverlapSphere(c, r, out, m);
}
}  // namespace Physics

}  // namespace rb
