// Shared by the fuzz targets: quiet logging, inputs cut into fields, scratch folders and a
// loud stop for a broken promise (libFuzzer keeps the input that reached it).
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb::fuzz {

// Lines are still formatted (and reach any sink) but do not flood the terminal.
inline void QuietLog() {
  log::SetConsole(false);
  log::SetMinLevel(LogLevel::Debug);
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each `separator` into exactly `count` fields; missing ones are empty and
// the last one keeps the rest, separators included.
inline std::vector<std::string_view> Fields(std::string_view in, size_t count, char separator) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < count) {
    const size_t at = in.find(separator);
    if (at == std::string_view::npos) break;
    out.push_back(in.substr(0, at));
    in.remove_prefix(at + 1);
  }
  out.push_back(in);
  while (out.size() < count) out.push_back({});
  return out;
}

// A property the code promises did not hold: print it and abort, which libFuzzer reports
// as a crash with the input attached.
[[noreturn]] inline void Broken(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "BROKEN PROMISE: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}
#define RB_FUZZ_CHECK(cond, detail) \
  do {                              \
    if (!(cond)) ::rb::fuzz::Broken(#cond, detail); \
  } while (0)

// Empties a world kept for the whole run (a fresh one per input would spend most of the
// time setting up and tearing down the physics engine's pools).
inline void ClearWorld(World& w) {
  std::vector<GameObject*> roots;
  w.GetRootObjects(roots);
  for (GameObject* g : roots) w.DestroyImmediate(g);
}

// A folder for one fuzzing process, removed when it ends.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rb-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

}  // namespace rb::fuzz
