// A few worker threads for blocking outside work (HTTP transfers, host lookups). Jobs run
// in the order they were queued; Stop drops jobs not yet started and joins the threads, so
// a pool owner can be destroyed only after no job of it can still run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rb::net {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False once the pool is stopping (the job is dropped).
  bool Submit(std::function<void()> job);
  // Drops queued jobs, waits for running ones. Jobs should watch stopping() to end early.
  void Stop();
  bool stopping() const { return stopping_.load(); }
  // Jobs queued or running.
  size_t Busy() const;

 private:
  void Loop();
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  size_t running_ = 0;
};

}  // namespace rb::net
