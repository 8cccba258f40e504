/*
 * Runs jobs on a fixed set of threads that sleep on cv_ until Submit adds a job or Stop sets
 * stopping_; mu_ guards the job list and the running count.
 */
#include "engine/net/WorkerPool.h"

#include <exception>

#include "core/Log.h"

namespace rb::net {

WorkerPool::WorkerPool(int threads) {
  if (threads < 1) threads = 1;
  threads_.reserve(threads);
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() { Stop(); }

bool WorkerPool::Submit(std::function<void()> job) {
  if (!job) return false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
  }
  cv_.notify_one();
  return true;
}

void WorkerPool::Stop() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
    jobs_.clear();
  }
  cv_.notify_all();
  // Joined without holding mu_, because the workers need it to wake up and to lower running_.
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

size_t WorkerPool::Busy() const {
  std::lock_guard<std::mutex> lock(mu_);
  return jobs_.size() + running_;
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Raised under the same lock that takes the job out, so Busy does not miss a job between
      // queue and run.
      ++running_;
    }
    try {
      job();
    } catch (const std::exception& e) {
      log::Error("net: a background job failed: {}", e.what());
    } catch (...) {
      log::Error("net: a background job failed");
    }
    std::lock_guard<std::mutex> lock(mu_);
    --running_;
  }
}

}  // namespace rb::net
