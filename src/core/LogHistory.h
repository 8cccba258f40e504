// The last lines of the log, kept in memory for the on-screen log of the developer tools.
// Once attached it is one of the log's sinks: it keeps every line written from any thread
// (at or above the log's level), up to its capacity, dropping the oldest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"

namespace rb::log {

class History {
 public:
  struct Line {
    LogLevel level = LogLevel::Info;
    std::string text;
    uint64_t number = 0;  // 1 for the first line it heard, counting the dropped ones
  };

  explicit History(size_t capacity = 500);
  ~History();
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // The program's own, attached at start so that the start-up lines are there too.
  static History& Program();

  // Starts and stops hearing the log (each is harmless twice).
  void Attach();
  void Detach();
  void Add(LogLevel level, std::string_view text);

  // Up to `count` lines, oldest first, ending `back` lines before the newest (a log
  // scrolled back by that much). `back` beyond what is kept shows the oldest lines.
  std::vector<Line> Recent(size_t count, size_t back = 0) const;
  size_t size() const;
  size_t capacity() const { return capacity_; }
  // Lines heard so far, the dropped ones included.
  uint64_t total() const;

 private:
  size_t capacity_;
  mutable std::mutex mu_;
  std::deque<Line> lines_;
  uint64_t total_ = 0;
  int sink_ = 0;
};

}  // namespace rb::log
