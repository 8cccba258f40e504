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

}  // namespace rb::storetest
