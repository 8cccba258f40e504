/*
 * Keeps the newest log lines in a bounded queue guarded by its own mutex. Attach registers Add as
 * a log sink, and Detach or the destructor removes it. Sink ids start at 1, so 0 means detached.
 */
#include "core/LogHistory.h"

#include <algorithm>

namespace rb::log {

History::History(size_t capacity) : capacity_(std::max<size_t>(1, capacity)) {}

History::~History() { Detach(); }

History& History::Program() {
  static History h;
  return h;
}

void History::Attach() {
  std::lock_guard<std::mutex> lock(mu_);
  if (sink_) return;
  sink_ = AddSink([this](LogLevel level, std::string_view text) { Add(level, text); });
}

void History::Detach() {
  int id = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    id = sink_;
    sink_ = 0;
  }
  if (id) RemoveSink(id);
}

void History::Add(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(mu_);
  // Numbered under the lock, so numbers follow queue order.
  lines_.push_back({level, std::string(text), ++total_});
  while (lines_.size() > capacity_) lines_.pop_front();
}

std::vector<History::Line> History::Recent(size_t count, size_t back) const {
  std::lock_guard<std::mutex> lock(mu_);
  const size_t n = lines_.size();
  const size_t end = n - std::min(back, n > count ? n - count : 0);
  const size_t begin = end - std::min(count, end);
  return {lines_.begin() + static_cast<std::ptrdiff_t>(begin), lines_.begin() + static_cast<std::ptrdiff_t>(end)};
}

size_t History::size() const {
  std::lock_guard<std::mutex> lock(mu_);
  return lines_.size();
}

uint64_t History::total() const {
  std::lock_guard<std::mutex> lock(mu_);
  return total_;
}

}  // namespace rb::log
