// Scratch folders, raw file helpers and a log counter shared by the store tests.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"

namespace rb::storetest {

namespace fs = std::filesystem;

// A fresh folder under $TMPDIR, removed with everything in it (permissions restored first,
// since some tests take them away).
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "rb-store-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }
  std::string File(std::string_view name) const { return (path_ / name).string(); }

  // Files named "<name>.damaged-..." (the main files, not their -wal companions).
  std::vector<fs::path> AsideCopies(std::string_view name) const {
    std::vector<fs::path> out;
    const std::string prefix = std::string(name) + ".damaged-";
    for (const auto& e : fs::directory_iterator(path_)) {
      const std::string n = e.path().filename().string();
      if (n.rfind(prefix, 0) == 0 && n.find("-wal") == std::string::npos) out.push_back(e.path());
    }
    return out;
  }

 private:
  fs::path path_;
};

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file with SQLite directly, the way a player's sqlite3 tool would.
inline bool RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  bool ok =
      sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Counts log lines by level while alive.
class LevelCount {
 public:
  LevelCount() {
    id_ = log::AddSink([this](LogLevel l, std::string_view) { ++counts_[static_cast<int>(l)]; });
  }
  ~LevelCount() { log::RemoveSink(id_); }
  LevelCount(const LevelCount&) = delete;
  LevelCount& operator=(const LevelCount&) = delete;
  int Warnings() const { return counts_[static_cast<int>(LogLevel::Warning)]; }
  int Errors() const { return counts_[static_cast<int>(LogLevel::Error)]; }

 private:
  int id_;
  int counts_[5] = {};
};

}  // namespace rb::storetest
