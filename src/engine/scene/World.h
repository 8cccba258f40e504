// The world: every live scene object, the clocks, the timed routines, the tweens and the
// physics, and the frame that steps them all on the game thread.
//
// One frame (Step):
//   1. clocks advance by the real frame time (scaled by the time scale, capped)
//   2. as many fixed physics steps as are due; each: pending OnStart, OnPhysicsStep hooks,
//      routines waiting for a physics step, the physics engine step, contact callbacks,
//      deferred destruction
//   3. pending OnStart, OnFrame hooks, timed routines, tweens, OnAfterFrame hooks,
//      delayed and deferred destruction
// Drawing happens after Step; then RunEndOfFrame resumes routines waiting for the end of
// the frame. See docs/frame.md.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace rb {

class PhysicsWorld;
class SceneManager;

// A template ("prefab"): a function that builds a fresh object tree and returns its root.
// Instantiate runs it with creation hooks held back until the whole tree exists.
struct Template {
  std::string name;
  std::function<GameObject&(World&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game runs in (the most recently created one that still exists).
  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  PhysicsWorld& physics() { return *physics_; }
  SceneManager& scenes() { return *scenes_; }

  // Objects.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& t, const Vec3& position = {}, const Quat& rotation = Quat::Identity(),
                          Transform* parent = nullptr);
  // Destruction happens at the end of the current physics step or frame; with a delay,
  // after that many seconds of game time.
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  // Destroys at once (not from inside hooks that iterate the object).
  void DestroyImmediate(GameObject* obj);

  // While a build scope is open, OnCreate/OnEnable of new components wait until it closes.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c || c->IsDestroyRequested()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (auto* p = dynamic_cast<T*>(c)) return p;
    }
    return nullptr;
  }
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c || c->IsDestroyRequested()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
    }
  }
  size_t ObjectCount() const { return objects_.size(); }
  // Roots of the hierarchy, in creation order.
  void GetRootObjects(std::vector<GameObject*>& out) const;

  // One frame of game logic and physics for realDeltaTime seconds of real time.
  void Step(float realDeltaTime);
  void RunEndOfFrame();

  // Scene id given to objects created from now on (the scene manager sets it).
  int currentSceneId() const { return currentSceneId_; }
  void SetCurrentSceneId(int id) { currentSceneId_ = id; }
  // Destroys every non-persistent object (scene change).
  void DestroySceneObjects();

  // A hook threw: log it with the component's type and carry on.
  void ReportHookFailure(const Component* c, const char* hook, const char* what);

 private:
  friend class GameObject;
  friend class Component;
  friend class PhysicsWorld;

  void RegisterComponent(Component* c);
  void ApplyActivity(GameObject& go, bool nowActive);
  void CreateComponent(Component* c);
  void NotifyEnable(Component* c);
  void NotifyDisable(Component* c);
  void RunPendingStarts();
  void FixedStep();
  void ProcessDestroyQueue();
  void ProcessDelayedDestroys();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void CompactComponents();
  template <typename F>
  void ForEachComponent(F&& f, const char* hook, uint8_t bit);

  Time time_;
  RoutineScheduler routines_{time_};
  TweenManager tweens_{time_};
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<uint8_t> skipHooks_;  // beside components_: the hooks each is known not to use
  std::vector<Component*> pendingCreate_;
  std::vector<Component*> pendingStart_;
  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed {
    Ref<Object> target;
    double due;
  };
  std::vector<Delayed> delayed_;
  int buildDepth_ = 0;
  int currentSceneId_ = 0;
  bool componentsDirty_ = false;
  World* previousCurrent_ = nullptr;
};

// Shorthands for the current world.
inline Time& GameTime() { return World::Current().time(); }

// Builds objects with creation hooks held back until the scope ends.
class BuildScope {
 public:
  explicit BuildScope(World& w) : w_(w) { w_.BeginBuild(); }
  ~BuildScope() { w_.EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  World& w_;
};

}  // namespace rb
