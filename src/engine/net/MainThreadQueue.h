// Work handed from worker threads to the game thread. Network answers, host lookups and
// other background results are posted here and run when the frame loop pumps the queue,
// so nothing that touches game state ever runs on a worker thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace rb::net {

class MainThreadQueue {
 public:
  // Any thread.
  void Post(std::function<void()> fn);
  // Game thread: runs everything posted before the call, in posting order. Work posted by
  // that work waits for the next pump, so a chain of callbacks cannot stall a frame.
  // Returns how many ran.
  size_t Pump();
  size_t Pending() const;
  // Drops everything not yet run (shutdown).
  void Clear();

 private:
  mutable std::mutex mu_;
  std::vector<std::function<void()>> pending_;
};

// The queue the game thread drains once per frame (ServiceSetup adds a component that
// does it; a frame loop may call PumpMainThread itself as well, pumping twice is harmless).
MainThreadQueue& MainThread();
size_t PumpMainThread();

}  // namespace rb::net
