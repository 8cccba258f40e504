// Writes frames as numbered pictures (frame-000001.png, frame-000002.png, ...) into one
// folder, for making a clip of a run. The game thread only hands over the frame's pixels;
// worker threads encode them, so a long recording costs the game little. Every frame given
// is written: when the encoders fall behind, Add waits for room rather than drop one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace rb {

class FrameRecorder {
 public:
  FrameRecorder() = default;
  ~FrameRecorder();
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  // Makes the folder (and its parents) and starts numbering at 1. False, with a log line,
  // when the folder cannot be made or is a file. A recording already running is stopped
  // first.
  bool Start(const std::string& folder);
  // Waits until every frame handed over is written.
  void Stop();
  bool recording() const { return recording_; }
  const std::string& folder() const { return folder_; }

  void Add(Image frame);
  // Frames handed over, and frames on disk (both since Start).
  int framesAdded() const { return added_; }
  int framesWritten() const;
  int framesFailed() const;
  // The file frame `n` (from 1) goes to.
  std::string FramePath(int n) const;

 private:
  struct Job {
    Image image;
    int number = 0;
  };
  void Work();
  void Write(const Job& job);

  bool recording_ = false;
  std::string folder_;
  int added_ = 0;
  mutable std::mutex mu_;
  std::condition_variable wake_, room_;
  std::deque<Job> queue_;
  int written_ = 0, failed_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace rb
