// A behaviour attached to a scene object.
//
// Hooks, in the order the world calls them for one component:
//   OnCreate        once, when the component exists and its object is active (for a
//                   template, after the whole tree has been built)
//   OnEnable        each time it becomes enabled and active
//   OnStart         once, before its first physics step or frame
//   OnPhysicsStep   every fixed physics step, before the physics engine steps
//   OnCollision...  after the physics engine stepped, for contacts that began, stayed, ended
//   OnFrame         every frame
//   OnAfterFrame    every frame, after every OnFrame and the timed routines
//   OnDisable       each time it stops being enabled and active
//   OnDestroyed     once, when it is destroyed
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace rb {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *go_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object is active in the hierarchy, and it has been created.
  bool isActiveAndEnabled() const { return enabledNotified_; }

  // Timed routines owned by this component (stopped when it is disabled or destroyed).
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle& h);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle h) const;

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInParent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  // Readable type name for logs.
  std::string TypeName() const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The per-step and per-frame hooks are called for every live component; a component
  // whose type leaves one as it is says so the first time, and is not called for it again.
  virtual void OnPhysicsStep() { unusedHooks_ |= kHookPhysicsStep; }
  virtual void OnFrame() { unusedHooks_ |= kHookFrame; }
  virtual void OnAfterFrame() { unusedHooks_ |= kHookAfterFrame; }
  virtual void OnCollisionBegin(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDisable() {}
  virtual void OnDestroyed() {}

  // Engine-side notifications (physics components use them).
  virtual void OnLayerChanged() {}
  virtual void OnParentChanged() {}
  // Runs before OnCreate; returning false skips OnCreate (used by single-instance
  // controllers whose second copy removes itself).
  virtual bool OnRegister() { return true; }

 private:
  friend class GameObject;
  friend class World;
  friend class PhysicsWorld;
  GameObject* go_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;
  bool pendingCreate_ = false;
  static constexpr uint8_t kHookPhysicsStep = 1, kHookFrame = 2, kHookAfterFrame = 4;
  uint8_t unusedHooks_ = 0;
};

}  // namespace rb

// The lookups above are defined with GameObject.
#include "engine/scene/GameObject.h"
