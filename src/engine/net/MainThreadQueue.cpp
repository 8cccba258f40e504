/*
 * Collects closures under a lock and runs them in batches on the thread that pumps, with the lock
 * released while they run.
 */
#include "engine/net/MainThreadQueue.h"

#include <exception>

#include "core/Log.h"

namespace rb::net {

void MainThreadQueue::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(mu_);
  pending_.push_back(std::move(fn));
}

size_t MainThreadQueue::Pump() {
  std::vector<std::function<void()>> batch;  // local: a callback may pump again
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (pending_.empty()) return 0;
    // Taking the whole list lets callbacks call Post without a deadlock; what they add goes into
    // the emptied pending_.
    batch.swap(pending_);
  }
  size_t n = batch.size();
  for (auto& fn : batch) {
    try {
      fn();
    } catch (const std::exception& e) {
      log::Error("net: a main-thread callback failed: {}", e.what());
    }
  }
  return n;
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mu_);
  return pending_.size();
}

void MainThreadQueue::Clear() {
  // Declared outside the lock's scope so the closures are destroyed after mu_ is released; their
  // destructors may use the queue again.
  std::vector<std::function<void()>> drop;
  {
    std::lock_guard<std::mutex> lock(mu_);
    drop.swap(pending_);
  }
}

MainThreadQueue& MainThread() {
  static MainThreadQueue q;
  return q;
}

size_t PumpMainThread() { return MainThread().Pump(); }

}  // namespace rb::net
