/*
 * Runs a scene: owns its objects, steps the clocks, physics and hooks, and takes components from
 * registration to destruction. A component is created at once or when the outermost build closes,
 * then enabled, queued for OnStart, and from then on visited by the per-frame loops. Destroy only
 * marks and queues; the queue is emptied at the end of a physics step or frame. components_ and
 * skipHooks_ run in parallel, and a destroyed component leaves a null in its place so that running
 * loops keep their indices until CompactComponents closes the gaps. A std::exception thrown by a
 * hook is logged and the rest carry on.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"

namespace rb {

namespace {
World* gCurrent = nullptr;
}

World::World() {
  // Made current before the parts below are built, so a call to Current() from their constructors
  // finds this world.
  previousCurrent_ = gCurrent;
  gCurrent = this;
  physics_ = std::make_unique<PhysicsWorld>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
  // Let every component say goodbye (physics components leave the physics world), then
  // free the objects, children before parents.
  for (Component* c : components_) {
    if (c) NotifyDisable(c);
  }
  // A second pass, so that each component hears OnDestroyed only after all have been told to
  // disable, and while every object still exists.
  for (Component* c : components_) {
    if (c && c->created_) {
      try {
        c->OnDestroyed();
      } catch (const std::exception& e) {
        ReportHookFailure(c, "OnDestroyed", e.what());
      }
    }
  }
  components_.clear();
  skipHooks_.clear();
  // All links are cut before anything is freed, so no transform is left pointing at a freed one.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    (*it)->transform_.children_.clear();
    (*it)->transform_.parent_ = nullptr;
  }
  objects_.clear();
  scenes_.reset();
  physics_.reset();
  // If another world was made current in the meantime, it stays current.
  if (gCurrent == this) gCurrent = previousCurrent_;
}

World& World::Current() {
  if (!gCurrent) {
    log::Error("No world exists; creating one");
    // The constructor of the fallback sets gCurrent, so later calls find it there and do not log
    // again.
    static World fallback;
    return fallback;
  }
  return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

void World::ReportHookFailure(const Component* c, const char* hook, const char* what) {
  log::Error("{} on '{}' ({}) failed: {}", hook, c ? c->gameObject().name : std::string("?"),
             c ? c->TypeName() : std::string("?"), what);
}

template <typename F>
void World::ForEachComponent(F&& f, const char* hook, uint8_t bit) {
  // The count is taken once: a component added by a hook waits for the next loop. Access is by
  // index because such an addition may reallocate the vector.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    // Components known not to use this hook are passed over without touching them: the
    // loop then reads only this list and the few components that do something.
    if (skipHooks_[i] & bit) continue;
    Component* c = components_[i];
    // enabledNotified_ rather than enabled_ is tested, so no per-frame hook comes before OnEnable
    // or OnStart.
    if (!c || !c->started_ || !c->enabledNotified_ || c->IsDestroyRequested()) continue;
    try {
      f(c);
    } catch (const std::exception& e) {
      ReportHookFailure(c, hook, e.what());
    }
    // Still in its place (not destroyed on the spot by its own hook): learn what it said.
    if (components_[i] == c && (c->unusedHooks_ & bit)) skipHooks_[i] |= bit;
  }
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *go;
  // objects_ holds pointers, so the returned reference stays good when the vector grows.
  objects_.push_back(std::move(go));
  if (parent) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    ref.transform_.MarkDirty();
  }
  return ref;
}

GameObject& World::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  // Held until return, so the hooks of the new tree run only after its parent and pose are set
  // below.
  BuildScope scope(*this);
  if (!t.build) {
    log::Error("Template '{}' has no builder; made an empty object", t.name);
    GameObject& empty = CreateObject(t.name, parent);
    empty.transform().SetPositionAndRotation(position, rotation);
    return empty;
  }
  GameObject& root = t.build(*this);
  if (parent) root.transform().SetParent(parent, false);
  // Set after parenting, so the caller's pose has the last word.
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

void World::RegisterComponent(Component* c) {
  components_.push_back(c);
  // No hook is known to be unused yet, so each one is called at least once before it can be
  // skipped.
  skipHooks_.push_back(0);
  if (buildDepth_ > 0) {
    c->pendingCreate_ = true;
    pendingCreate_.push_back(c);
    return;
  }
  // A component on an inactive object stays uncreated until ApplyActivity reaches it.
  if (c->gameObject().activeInHierarchy()) CreateComponent(c);
}

void World::EndBuild() {
  if (buildDepth_ <= 0) return;
  // Only the outermost build releases the hooks: an Instantiate inside a template's builder takes
  // the depth from 2 to 1 and returns here.
  if (--buildDepth_ > 0) return;
  std::vector<Component*> list;
  // Swapped out first, so a hook that runs a build of its own fills an empty list and not the one
  // being walked.
  list.swap(pendingCreate_);
  // Components destroyed before the build ended were already taken off the list.
  for (Component* c : list) {
    if (!c->pendingCreate_) continue;
    c->pendingCreate_ = false;
    if (!c->IsDestroyRequested() && c->gameObject().activeInHierarchy()) CreateComponent(c);
  }
}

void World::CreateComponent(Component* c) {
  if (c->created_) return;
  // Set before the hooks, so a hook that leads back here cannot create the component twice.
  c->created_ = true;
  bool proceed = true;
  try {
    proceed = c->OnRegister();
  } catch (const std::exception& e) {
    ReportHookFailure(c, "OnRegister", e.what());
  }
  // A false from OnRegister skips OnCreate and the enabling below. A throw leaves proceed true, so
  // creation goes on.
  if (!proceed) return;
  try {
    c->OnCreate();
  } catch (const std::exception& e) {
    ReportHookFailure(c, "OnCreate", e.what());
  }
  // Checked afresh, since the hooks above may have disabled, deactivated or destroyed the
  // component.
  if (c->enabled_ && !c->IsDestroyRequested() && c->gameObject().activeInHierarchy()) NotifyEnable(c);
}

void World::NotifyEnable(Component* c) {
  if (c->enabledNotified_) return;
  // Together with NotifyDisable this flag pairs the hooks: no second OnEnable without an OnDisable
  // between, and no OnDisable without an OnEnable.
  c->enabledNotified_ = true;
  try {
    c->OnEnable();
  } catch (const std::exception& e) {
    ReportHookFailure(c, "OnEnable", e.what());
  }
  // The search keeps a component that is switched off and on again before its start from being
  // queued twice.
  if (!c->started_ && std::find(pendingStart_.begin(), pendingStart_.end(), c) == pendingStart_.end()) {
    pendingStart_.push_back(c);
  }
}

void World::NotifyDisable(Component* c) {
  if (!c->enabledNotified_) return;
  c->enabledNotified_ = false;
  // Routines stop before OnDisable, so none belonging to the component from its active time
  // outlives it.
  routines_.StopAll(c);
  try {
    c->OnDisable();
  } catch (const std::exception& e) {
    ReportHookFailure(c, "OnDisable", e.what());
  }
}

// Carries a change of activity down the tree. A child switched off by itself is passed over with
// its whole subtree, because it is inactive before and after the change.
void World::ApplyActivity(GameObject& go, bool nowActive) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (nowActive) {
      if (c->pendingCreate_) continue;  // the open build creates it
      // First activation: CreateComponent also sends OnEnable if the component is enabled.
      if (!c->created_) CreateComponent(c);
      else if (c->enabled_) NotifyEnable(c);
    } else {
      NotifyDisable(c);
    }
  }
  for (Transform* ch : go.transform_.children_) {
    if (ch->gameObject().activeSelf_) ApplyActivity(ch->gameObject(), nowActive);
  }
}

void World::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> list;
  // Hooks below add to the emptied member, not to this list. If the first of two entries is
  // disabled and the second's OnStart enables a new component, the queue ends up as the first,
  // then the new one.
  list.swap(pendingStart_);
  std::vector<Component*> keep;
  for (Component* c : list) {
    if (c->started_ || c->IsDestroyRequested()) continue;
    if (!c->enabledNotified_) {
      keep.push_back(c);  // starts when it is enabled again
      continue;
    }
    // Set before the call, so an OnStart that throws is not tried again and the component still
    // joins the frame loops.
    c->started_ = true;
    try {
      c->OnStart();
    } catch (const std::exception& e) {
      ReportHookFailure(c, "OnStart", e.what());
    }
  }
  // Starts queued by the hooks above run at the next opportunity, after these.
  keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(keep);
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->IsDestroyRequested()) return;
  // Until the delay is over the object is unmarked, so lookups and hooks still see it. At game
  // time 12 a delay of 1.5 makes it due in the first frame at 13.5 or later.
  if (delay > 0) {
    delayed_.push_back({Ref<Object>(obj), time_.time() + delay});
    return;
  }
  // Mark the subtree so hooks and lookups skip it until it is gone.
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->MarkDestroyRequested();
    for (auto& c : g->components_) c->MarkDestroyRequested();
    for (Transform* ch : g->transform_.children_) stack.push_back(&ch->gameObject());
  }
  // Only the top is queued; DestroyNow gathers the subtree again when it runs.
  destroyQueue_.push_back(Ref<Object>(obj));
}

void World::Destroy(Component* c, float delay) {
  if (!c || c->IsDestroyRequested()) return;
  if (delay > 0) {
    delayed_.push_back({Ref<Object>(c), time_.time() + delay});
    return;
  }
  // From here the frame loops skip it, while OnDisable and OnDestroyed wait for the queue.
  c->MarkDestroyRequested();
  destroyQueue_.push_back(Ref<Object>(c));
}

void World::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  DestroyNow(obj);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g == nullptr; });
}

void World::ProcessDelayedDestroys() {
  if (delayed_.empty()) return;
  double now = time_.time();
  // Due entries are gathered first, then passed to Destroy, which marks and queues them. Step
  // empties that queue right after, so they go in the same frame.
  std::vector<Delayed> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (!it->target) {
      it = delayed_.erase(it);
    } else if (now >= it->due) {
      due.push_back(*it);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due) {
    Object* o = d.target.Get();
    if (!o) continue;
    if (auto* g = dynamic_cast<GameObject*>(o)) Destroy(g);
    else if (auto* c = dynamic_cast<Component*>(o)) Destroy(c);
  }
}

void World::ProcessDestroyQueue() {
  bool any = false;
  // Repeats because OnDisable and OnDestroyed may queue more; those go in this call too.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> q;
    q.swap(destroyQueue_);
    for (auto& r : q) {
      Object* o = r.Get();
      if (!o) continue;
      any = true;
      if (auto* g = dynamic_cast<GameObject*>(o)) DestroyNow(g);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    }
  }
  if (any) {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g == nullptr; });
  }
}

void World::DestroyComponentNow(Component* c) {
  NotifyDisable(c);
  if (c->created_) {
    try {
      c->OnDestroyed();
    } catch (const std::exception& e) {
      ReportHookFailure(c, "OnDestroyed", e.what());
    }
  }
  c->pendingCreate_ = false;
  // Nulled, not erased: a loop may be walking the list, and skipHooks_ must keep matching it index
  // for index.
  std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
  std::erase(pendingStart_, c);
  componentsDirty_ = true;
  auto& list = c->gameObject().components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // Frees the component, so c must not be used after this.
      list.erase(it);
      break;
    }
  }
}

void World::DestroyNow(GameObject* obj) {
  // Collect the subtree, parents first.
  std::vector<GameObject*> order{obj};
  // The list grows while it is walked, level by level. A root with two children and one grandchild
  // gives root, child, child, grandchild, and the reverse walk at the end frees the grandchild
  // first.
  for (size_t i = 0; i < order.size(); ++i) {
    for (Transform* ch : order[i]->transform_.children_) order.push_back(&ch->gameObject());
  }
  for (GameObject* g : order) {
    g->MarkDestroyRequested();
    for (auto& c : g->components_) {
      c->MarkDestroyRequested();
      NotifyDisable(c.get());
    }
  }
  // Starts once the whole subtree is disabled and before any of it is freed, so a hook can still
  // reach its relatives.
  for (GameObject* g : order) {
    for (auto& c : g->components_) {
      if (!c->created_) continue;
      try {
        c->OnDestroyed();
      } catch (const std::exception& e) {
        ReportHookFailure(c.get(), "OnDestroyed", e.what());
      }
    }
  }
  for (GameObject* g : order) {
    for (auto& c : g->components_) {
      c->pendingCreate_ = false;
      std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
      std::erase(pendingStart_, c.get());
    }
  }
  componentsDirty_ = true;
  // Otherwise a surviving parent would keep a pointer to the freed transform.
  obj->transform_.DetachFromParent();
  // Free children before parents; slots in objects_ become null and are swept by the caller.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    g->transform_.children_.clear();
    // Components go before their object, so their destructors still find it.
    g->components_.clear();
    for (auto& up : objects_) {
      if (up.get() == g) {
        up.reset();
        break;
      }
    }
  }
}

// Moves both lists down in step and keeps their order: components first, null, third with masks 1,
// 0, 4 become first, third with 1, 4. Must not run while ForEachComponent walks the list, as
// entries change index.
void World::CompactComponents() {
  if (!componentsDirty_) return;
  size_t kept = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]) continue;
    components_[kept] = components_[i];
    skipHooks_[kept] = skipHooks_[i];
    ++kept;
  }
  components_.resize(kept);
  skipHooks_.resize(kept);
  componentsDirty_ = false;
}

// Linear search; of several matches, the one created earliest wins.
GameObject* World::Find(std::string_view name) const {
  for (auto& g : objects_) {
    if (g && !g->IsDestroyRequested() && g->name == name && g->activeInHierarchy()) return g.get();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& g : objects_) {
    if (g && !g->IsDestroyRequested() && g->tag == tag && g->activeInHierarchy()) return g.get();
  }
  return nullptr;
}

void World::GetRootObjects(std::vector<GameObject*>& out) const {
  for (auto& g : objects_) {
    // Appends without clearing out, and includes inactive objects.
    if (g && !g->transform_.parent_) out.push_back(g.get());
  }
}

void World::DestroySceneObjects() {
  std::vector<GameObject*> roots;
  GetRootObjects(roots);
  for (GameObject* g : roots) {
    // Only roots are asked, so a persistent child goes with a root that is not persistent.
    if (!g->persistent_) Destroy(g);
  }
  delayed_.clear();
  ProcessDestroyQueue();
  CompactComponents();
}

void World::FixedStep() {
  time_.inFixedStep_ = true;
  ++time_.stepCount_;
  time_.fixedTime_ += time_.fixedDeltaTime_;
  RunPendingStarts();
  ForEachComponent([](Component* c) { c->OnPhysicsStep(); }, "OnPhysicsStep", Component::kHookPhysicsStep);
  routines_.RunPhysicsStepPhase();
  physics_->Step(time_.fixedDeltaTime_);
  // Leaves nulls in components_; Step compacts them after its last hook loop.
  ProcessDestroyQueue();
  time_.inFixedStep_ = false;
}

void World::Step(float realDeltaTime) {
  if (!(realDeltaTime >= 0)) realDeltaTime = 0;  // also catches NaN
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = realDeltaTime;
  time_.realTime_ += realDeltaTime;
  // The cap applies before the scale: with a cap of 0.1 and a scale of 0.5, a stall of 2 seconds
  // moves game time by 0.05, while realTime_ gets all 2.
  float scaled = std::min(realDeltaTime, time_.maximumDeltaTime_) * time_.timeScale();
  time_.deltaTime_ = scaled;
  time_.time_ += scaled;

  // Catch the physics clock up with the game clock, one fixed step at a time.
  while (time_.fixedTime_ + time_.fixedDeltaTime_ <= time_.time_ + 1e-7) {
    FixedStep();
  }

  // Needed again here: a frame may have no physics step, and a step may have queued new starts.
  RunPendingStarts();
  ForEachComponent([](Component* c) { c->OnFrame(); }, "OnFrame", Component::kHookFrame);
  routines_.RunFramePhase();
  tweens_.Update();
  ForEachComponent([](Component* c) { c->OnAfterFrame(); }, "OnAfterFrame", Component::kHookAfterFrame);
  ProcessDelayedDestroys();
  ProcessDestroyQueue();
  CompactComponents();
  // Comes last, when no hook loop of this frame is still walking the components.
  scenes_->Update();
}

void World::RunEndOfFrame() {
  routines_.RunEndOfFramePhase();
  ProcessDestroyQueue();
  CompactComponents();
}

// --- Component ---

Transform& Component::transform() const { return go_->transform(); }
World& Component::world() const { return go_->world(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before creation only the flag changes; CreateComponent reads it later.
  if (!created_ || IsDestroyRequested()) return;
  World& w = world();
  if (on) {
    if (go_->activeInHierarchy()) w.NotifyEnable(this);
  } else {
    w.NotifyDisable(this);
  }
}

RoutineHandle Component::StartRoutine(Routine r) {
  // NotifyDisable stops a component's routines, so one started while inactive would have nothing
  // to end it.
  if (!isActiveAndEnabled()) {
    log::Warn("A timed routine cannot start on '{}' ({}): it is not active", go_->name, TypeName());
    return {};
  }
  return world().routines().Start(this, std::move(r));
}

void Component::StopRoutine(RoutineHandle& h) {
  world().routines().Stop(h);
  h = {};
}

void Component::StopAllRoutines() { world().routines().StopAll(this); }

bool Component::IsRoutineRunning(RoutineHandle h) const { return world().routines().IsRunning(h); }

}  // namespace rb
