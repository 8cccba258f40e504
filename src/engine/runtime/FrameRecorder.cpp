/*
 * Passes numbered frames from the calling thread to a few encoding threads through a bounded
 * queue. mu_ guards the queue, the result counts and stopping_; wake_ signals work or the end,
 * room_ signals free space. Start, Add and Stop belong on one thread, since recording_, added_ and
 * workers_ are used without the lock.
 */
#include "engine/runtime/FrameRecorder.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "core/Log.h"

namespace rb {

namespace {
constexpr size_t kMostWaiting = 8;  // frames in memory at most (about 30 MB at 1280x720)
}

FrameRecorder::~FrameRecorder() { Stop(); }

bool FrameRecorder::Start(const std::string& folder) {
  // Joins the old workers first, as they read folder_ without a lock.
  Stop();
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Checks the result, not `ec`, so an existing folder passes and a plain file fails.
  if (!fs::is_directory(folder, ec)) {
    log::Error("record: cannot make the folder {} for the frames", folder);
    return false;
  }
  folder_ = folder;
  added_ = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    written_ = failed_ = 0;
    stopping_ = false;
  }
  recording_ = true;
  log::Info("record: every frame goes to {}", folder_);
  return true;
}

void FrameRecorder::Stop() {
  if (!recording_) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Set under the lock so a worker about to sleep cannot miss it.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  recording_ = false;
  log::Info("record: {} frames written to {}{}", framesWritten(), folder_,
            framesFailed() ? fmt::format(" ({} could not be written)", framesFailed()) : "");
}

std::string FrameRecorder::FramePath(int n) const {
  return (std::filesystem::path(folder_) / fmt::format("frame-{:06d}.png", n)).string();
}

void FrameRecorder::Add(Image frame) {
  if (!recording_) return;
  Job job{std::move(frame), ++added_};
  if (job.number == 1) {
    // The first on this thread: the picture library sets itself up on its first use, and
    // that is not safe from two threads at once.
    Write(job);
    // One core is left out for the caller: 8 cores give 3 workers, and an unknown count (0) gives
    // 1.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    return;
  }
  std::unique_lock<std::mutex> lock(mu_);
  room_.wait(lock, [this] { return queue_.size() < kMostWaiting; });
  queue_.push_back(std::move(job));
  lock.unlock();
  wake_.notify_one();
}

void FrameRecorder::Work() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Encoding runs unlocked, so Add and the other workers can go on meanwhile.
    lock.unlock();
    room_.notify_one();
    Write(job);
    lock.lock();
  }
}

// A failed frame keeps its number, leaving a gap in the files.
void FrameRecorder::Write(const Job& job) {
  const bool ok = SavePng(job.image, FramePath(job.number));
  std::lock_guard<std::mutex> lock(mu_);
  (ok ? written_ : failed_) += 1;
}

int FrameRecorder::framesWritten() const {
  std::lock_guard<std::mutex> lock(mu_);
  return written_;
}

int FrameRecorder::framesFailed() const {
  std::lock_guard<std::mutex> lock(mu_);
  return failed_;
}

}  // namespace rb
