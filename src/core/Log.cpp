/*
 * Passes each log line to stderr and to the registered sinks, with one mutex-guarded state shared
 * by all threads. Write filters by level and prints under the lock, then calls the sinks from a
 * copy of the list. Capture is such a sink, registered for as long as the object lives.
 */
#include "core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace rb::log {

namespace {
struct State {
  std::mutex mu;  // worker threads (network) may log too
  LogLevel min = LogLevel::Info;
  bool console = true;
  int nextId = 1;
  std::vector<std::pair<int, Sink>> sinks;
};
// Never destroyed: objects that outlive main (the log's history among them) still log and
// take their sinks away while the program's statics are torn down.
State& S() {
  static State* s = new State;
  return *s;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "";
  }
}
}  // namespace

void Write(LogLevel level, std::string_view text) {
  State& s = S();
  std::vector<std::pair<int, Sink>> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    // The templates in the header test the level before formatting; this test covers direct calls
    // to Write.
    if (level < s.min) return;
    if (s.console) {
      std::fprintf(stderr, "%s %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Sinks run after the lock is released, so a sink may itself log or remove sinks; the mutex is
    // not recursive and would deadlock.
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, text);
}

void SetMinLevel(LogLevel level) { std::lock_guard<std::mutex> l(S().mu); S().min = level; }
LogLevel MinLevel() { return S().min; }
void SetConsole(bool on) { std::lock_guard<std::mutex> l(S().mu); S().console = on; }

int AddSink(Sink sink) {
  std::lock_guard<std::mutex> l(S().mu);
  int id = S().nextId++;
  S().sinks.emplace_back(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  std::lock_guard<std::mutex> l(S().mu);
  auto& v = S().sinks;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->first == id) { v.erase(it); return; }
  }
}

std::string Clip(std::string_view value) {
  // Characters, not bytes: a cut never falls inside a UTF-8 sequence (continuation bytes
  // are 10xxxxxx).
  size_t keep = 0;
  size_t chars = 0;
  while (keep < value.size()) {
    // Only bytes that start a character are counted, and the loop stops at the start of the 201st:
    // 250 ASCII letters keep 200 bytes, while 200 three-byte characters keep all 600.
    if ((static_cast<unsigned char>(value[keep]) & 0xC0) != 0x80 && chars++ == kClipLength) break;
    ++keep;
  }
  std::string out(value.substr(0, keep));
  for (char& c : out) {
    // Without the cast, a signed char would make UTF-8 bytes negative and turn them into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (keep < value.size()) out += fmt::format("... ({} bytes in all)", value.size());
  return out;
}

Capture::Capture() {
  id_ = AddSink([this](LogLevel, std::string_view t) {
    text_.append(t);
    text_.push_back('\n');
  });
}
Capture::~Capture() { RemoveSink(id_); }
bool Capture::Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
int Capture::Count(std::string_view needle) const {
  int n = 0;
  for (size_t p = text_.find(needle); p != std::string::npos; p = text_.find(needle, p + needle.size())) ++n;
  return n;
}

}  // namespace rb::log
