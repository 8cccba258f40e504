/*
 * Keeps a world's coroutines in a list and resumes each one when its wait comes due. Start runs a
 * coroutine up to its first wait, where the wait object reaches this scheduler through gCurrent
 * and SetWait records the condition and the handle to resume. The three phase methods scan the
 * list and pass due entries to Resume. Finish destroys coroutine frames, while depth_ keeps it
 * from erasing list entries that a loop or resume still uses.
 */
#include "engine/time/RoutineScheduler.h"

#include <exception>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/time/Time.h"

namespace rb {

namespace {
RoutineScheduler* gCurrent = nullptr;  // the scheduler resuming a routine right now
}

// Nested routines share the outermost routine's root, so a failure in one marks the whole routine
// stopped, and Resume destroys it once control comes back.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("A timed routine failed and was stopped: {}", e.what());
  } catch (...) {
    log::Error("A timed routine failed and was stopped");
  }
  if (root) root->stopped = true;
}

namespace detail {
void SetWait(RoutineState* root, std::coroutine_handle<> leaf, WaitKind kind, double amount, std::function<bool()> pred) {
  if (!root) return;
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->SetWait(root, leaf, kind, amount, std::move(pred));
}
}  // namespace detail

RoutineScheduler* RoutineScheduler::Current() { return gCurrent; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& st : states_) {
    if (st->root) st->root.destroy();
    st->root = {};
  }
}

void RoutineScheduler::SetWait(RoutineState* st, std::coroutine_handle<> leaf, WaitKind kind, double amount,
                               std::function<bool()> pred) {
  st->leaf = leaf;
  st->wait = kind;
  st->pred = std::move(pred);
  st->registeredFrame = time_.frameCount();
  st->registeredStep = time_.physicsStepCount();
  // Due times are absolute on the chosen clock: WaitSeconds(0.4f) at game time 10 is due at 10.4.
  // Other kinds go by the counts or pred.
  if (kind == WaitKind::Seconds) st->due = time_.time() + amount;
  else if (kind == WaitKind::RealSeconds) st->due = time_.realtimeSinceStartup() + amount;
  else if (kind == WaitKind::WallSeconds) st->due = device::RealTimeSinceStartup() + amount;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto st = std::make_unique<RoutineState>();
  st->id = nextId_++;
  st->owner = owner;
  st->root = h;
  st->leaf = h;
  h.promise().root = st.get();
  RoutineState* raw = st.get();
  states_.push_back(std::move(st));
  // Taken before Resume, because a routine that ends without waiting may have its state freed by
  // then.
  RoutineHandle handle{raw->id};
  Resume(*raw);
  return handle;
}

void RoutineScheduler::Resume(RoutineState& st) {
  if (st.finished || st.stopped || !st.leaf) return;
  // A routine may start another, which nests Resume, so the previous scheduler is put back
  // afterwards.
  RoutineScheduler* prev = gCurrent;
  gCurrent = this;
  st.wait = WaitKind::None;
  st.running = true;
  ++depth_;
  std::coroutine_handle<> leaf = st.leaf;
  leaf.resume();
  --depth_;
  st.running = false;
  gCurrent = prev;
  // A nested routine passes control to its parent when it ends, so only the root being done means
  // the whole routine is over.
  if (st.root.done() || st.stopped) Finish(st);
}

void RoutineScheduler::Finish(RoutineState& st) {
  // A frame can't be destroyed while its code is executing, so a routine that stops itself is only
  // flagged, and Resume calls Finish again.
  if (st.running) return;  // destroyed after it returns control
  st.finished = true;
  if (st.root) st.root.destroy();
  st.root = {};
  st.leaf = {};
  st.pred = nullptr;
  needsCompact_ = true;
  if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return s->finished; });
  needsCompact_ = false;
}

RoutineState* RoutineScheduler::FindState(uint64_t id) const {
  for (auto& s : states_) {
    if (s->id == id) return s.get();
  }
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!h) return;
  RoutineState* st = FindState(h.id);
  if (!st || st->finished) return;
  st->stopped = true;
  Finish(*st);
}

void RoutineScheduler::StopAll(const Component* owner) {
  // Free-standing routines have a null owner and can't be stopped as a group.
  if (!owner) return;
  ++depth_;  // keep the list stable while we walk it
  for (size_t i = 0; i < states_.size(); ++i) {
    RoutineState& st = *states_[i];
    if (st.owner == owner && !st.finished) {
      st.stopped = true;
      Finish(st);
    }
  }
  --depth_;
  if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  RoutineState* st = h ? FindState(h.id) : nullptr;
  return st && !st->finished && !st->stopped;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& s : states_) n += !s->finished;
  return n;
}

void RoutineScheduler::RunPhysicsStepPhase() {
  ++depth_;
  // Routines started during the loop wait for a later run; the list may grow, but the states stay
  // put behind their pointers.
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& st = *states_[i];
    if (st.wait == WaitKind::PhysicsStep && st.registeredStep < time_.physicsStepCount()) Resume(st);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::RunFramePhase() {
  ++depth_;
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& st = *states_[i];
    if (st.finished || st.stopped) continue;
    bool due = false;
    switch (st.wait) {
      // Strictly less, so a wait made in frame 7 is due in frame 8 at the earliest.
      case WaitKind::NextFrame: due = st.registeredFrame < time_.frameCount(); break;
      case WaitKind::Seconds: due = time_.time() >= st.due; break;
      case WaitKind::RealSeconds: due = time_.realtimeSinceStartup() >= st.due; break;
      case WaitKind::WallSeconds: due = device::RealTimeSinceStartup() >= st.due; break;
      case WaitKind::Until: due = !st.pred || st.pred(); break;
      default: break;
    }
    if (due) Resume(st);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::RunEndOfFramePhase() {
  ++depth_;
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& st = *states_[i];
    // A wait made earlier in the same frame is already due here.
    if (st.wait == WaitKind::EndOfFrame && st.registeredFrame <= time_.frameCount()) Resume(st);
  }
  --depth_;
  Compact();
}

}  // namespace rb
