// The game's log. Lines go to stderr (and any extra sinks, e.g. an on-screen log or a test
// capture) as "<level> <text>". Services put their own tags ("[QX]") into the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace rb {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Write(LogLevel level, std::string_view text);
void SetMinLevel(LogLevel level);
LogLevel MinLevel();
// When false, lines still reach the sinks but not stderr (quiet tests and simulations).
void SetConsole(bool on);
// Adds a sink; returns its id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);

template <typename... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
  if (MinLevel() <= LogLevel::Debug) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) {
  if (MinLevel() <= LogLevel::Info) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
  if (MinLevel() <= LogLevel::Warning) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) {
  if (MinLevel() <= LogLevel::Error) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// A value read from outside (a stored text, a server's answer) as it may go into a log
// line: its first 200 characters (never cutting a UTF-8 sequence) followed by its length
// when it is longer, and control characters shown as '?' so that a value cannot forge
// lines of its own.
std::string Clip(std::string_view value);
inline constexpr size_t kClipLength = 200;

// Collects log lines while alive; for tests that check a message was written.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  bool Contains(std::string_view needle) const;
  int Count(std::string_view needle) const;
  const std::string& Text() const { return text_; }

 private:
  int id_;
  std::string text_;
};

}  // namespace log
}  // namespace rb
