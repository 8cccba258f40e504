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
#include "support/ScratchFiles.h"

namespace rb::storetest {

namespace fs = std::filesystem;

using testfiles::ReadBytes;
using testfiles::WriteBytes;

// A scratch folder that also finds the copies the store set aside.
class TempDir : public testfiles::TempDir {
 public:
  // Files named "<name>.damaged-..." (the main files, not their -wal companions).
  std::vector<fs::path> AsideCopies(std::string_view name) const {
    std::vector<fs::path> out;
    const std::string prefix = std::string(name) + ".damaged-";
    for (const auto& e : fs::directory_iterator(Path())) {
      const std::string n = e.path().filename().string();
      if (n.rfind(prefix, 0) == 0 && n.find("-wal") == std::string::npos) out.push_back(e.path());
    }
    return out;
  }
};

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

// Another program (the sqlite3 tool, a backup tool) holds the file in the middle of a change.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~HeldFile() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The file's own view of a key, read by another connection (what the next start would
// read), or "" when the row is not there.
inline std::string RowInFile(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* v = sqlite3_column_text(st, 0);
        out = v ? reinterpret_cast<const char*>(v) : "";
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace rb::storetest
