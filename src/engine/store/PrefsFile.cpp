#include "engine/store/PrefsFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace rb::store {

namespace {


constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";
constexpr const char* kPutSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kEraseSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kEraseAllSql = "DELETE FROM prefs";

// Finalizes a one-off statement however the function leaves.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int PrepareCode() const { return rc_; }
  sqlite3_stmt* Get() const { return stmt_; }
  int Step() const { return sqlite3_step(stmt_); }
  std::string Text(int col) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusyCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A file we may not even read is as useless as a damaged one, but only a regular file: a
// folder or device at the profile's path is left alone.
bool IsUnreadableFile(const std::string& path, std::string* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  *why = std::strerror(errno);
  return true;
}

// "file:<path>?immutable=1", with the characters a URI path cannot hold as they are escaped.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      uri += fmt::format("%{:02X}", c);
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

std::optional<PrefValue> ReadValue(sqlite3_stmt* s, const std::string& kind) {
  const int col = 2;
  const int type = sqlite3_column_type(s, col);
  if (kind == kKindInt) {
    if (type != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(s, col);
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return PrefValue(static_cast<int>(v));
  }
  if (kind == kKindFloat) {
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
      const double d = sqlite3_column_double(s, col);
      if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;  // edited by hand
      return PrefValue(static_cast<float>(d));
    }
    // NaN, which a SQLite REAL cannot hold, is written as its four bytes.
    if (type == SQLITE_BLOB && sqlite3_column_bytes(s, col) == 4) {
      float f;
      std::memcpy(&f, sqlite3_column_blob(s, col), sizeof f);
      return PrefValue(f);
    }
    return std::nullopt;
  }
  if (kind == kKindString) {
    if (type == SQLITE_NULL) return std::nullopt;
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    if (!t) return std::nullopt;
    return PrefValue(std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, col))));
  }
  return std::nullopt;
}

}  // namespace

PrefsFile::PrefsFile(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

PrefsFile::~PrefsFile() {
  sqlite3_finalize(put_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(eraseAll_);
  sqlite3_close_v2(db_);
}

OpenResult PrefsFile::Open(const std::string& path, int busyMs) {
  OpenResult r;
  std::string why;
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (IsUnreadableFile(path, &why)) {
      r.state = OpenState::Damaged;
      r.reason = fmt::format("cannot be read ({})", why);
    } else {
      r.state = OpenState::Unavailable;
      r.reason = fmt::format("cannot be opened ({})", msg);
    }
    return r;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyMs);
  // Until the checks pass, closing must not checkpoint: a journal left beside the file by
  // another database would otherwise be written into it, and the player's pages with it
  // would be gone from the copy that is set aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::unique_ptr<PrefsFile> file(new PrefsFile(db, path));

  auto refuse = [&](const FileStatus& st) {
    if (st.damaged) {
      r.state = OpenState::Damaged;
      r.reason = fmt::format("is not a usable profile ({})", st.message);
    } else if (IsUnreadableFile(path, &why)) {
      r.state = OpenState::Damaged;
      r.reason = fmt::format("cannot be read ({})", why);
    } else {
      r.state = OpenState::Unavailable;
      r.reason = fmt::format("cannot be used ({})", st.message);
    }
    return std::move(r);
  };

  FileStatus st = file->QuickCheck();
  if (st.ok) st = file->CheckSchema();
  if (!st.ok) return refuse(st);
  if (sqlite3_db_readonly(db, "main") == 1) {
    r.state = OpenState::ReadOnly;
    r.reason = "is read-only";
    r.file = std::move(file);
    return r;
  }
  st = file->Configure();
  if (!st.ok) return refuse(st);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  r.state = OpenState::Ready;
  r.file = std::move(file);
  return r;
}

std::unique_ptr<PrefsFile> PrefsFile::OpenForReading(const std::string& path, bool immutable) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const std::string name = immutable ? ImmutableUri(path) : path;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
  if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 1000);  // only at start-up, salvaging a profile
  return std::unique_ptr<PrefsFile>(new PrefsFile(db, path));
}

FileStatus PrefsFile::Fail(int rc, std::string_view doing) const {
  FileStatus st;
  st.ok = false;
  st.damaged = IsDamageCode(rc);
  st.busy = IsBusyCode(rc);
  st.message = fmt::format("{}: {} (SQLite code {})", doing, sqlite3_errmsg(db_), rc);
  return st;
}

FileStatus PrefsFile::Finish(sqlite3_stmt* stmt, int rc, std::string_view doing) const {
  FileStatus st;
  if (rc != SQLITE_DONE) st = Fail(rc, doing);
  // Resetting ends the statement's implicit transaction, which is what commits it.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return st;
}

FileStatus PrefsFile::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? FileStatus{} : Fail(rc, sql);
}

FileStatus PrefsFile::QuickCheck() {
  Statement q(db_, "PRAGMA quick_check");
  if (q.PrepareCode() != SQLITE_OK) return Fail(q.PrepareCode(), "checking the file");
  const int rc = q.Step();
  if (rc == SQLITE_ROW) {
    const std::string verdict = q.Text(0);
    if (verdict == "ok") return {};
    return FileStatus{false, true, "quick_check: " + verdict};
  }
  return rc == SQLITE_DONE ? FileStatus{} : Fail(rc, "checking the file");
}

FileStatus PrefsFile::CheckSchema() {
  std::string type;
  {
    Statement q(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (q.PrepareCode() != SQLITE_OK) return Fail(q.PrepareCode(), "reading the tables");
    const int rc = q.Step();
    if (rc == SQLITE_ROW) {
      type = q.Text(0);
    } else if (rc != SQLITE_DONE) {
      return Fail(rc, "reading the tables");
    }
  }
  if (type.empty()) {
    // No prefs table: an empty database is a fresh profile, anything else is someone else's.
    Statement q(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (q.PrepareCode() != SQLITE_OK) return Fail(q.PrepareCode(), "reading the tables");
    const int rc = q.Step();
    if (rc == SQLITE_ROW)
      return FileStatus{false, true, fmt::format("it holds a table '{}' and no prefs table", q.Text(0))};
    return rc == SQLITE_DONE ? FileStatus{} : Fail(rc, "reading the tables");
  }
  if (type != "table") return FileStatus{false, true, fmt::format("its prefs is a {}, not a table", type)};

  Statement q(db_, "PRAGMA table_info(prefs)");
  if (q.PrepareCode() != SQLITE_OK) return Fail(q.PrepareCode(), "reading the prefs columns");
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  int primaryColumns = 0;
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    const std::string name = q.Text(1);
    const bool pk = sqlite3_column_int(q.Get(), 5) != 0;
    columns.push_back(name);
    primaryColumns += pk ? 1 : 0;
    if (pk && strcasecmp(name.c_str(), "key") == 0) keyIsPrimary = true;
  }
  if (rc != SQLITE_DONE) return Fail(rc, "reading the prefs columns");
  auto has = [&](const char* n) {
    for (const std::string& c : columns) {
      if (strcasecmp(c.c_str(), n) == 0) return true;
    }
    return false;
  };
  if (columns.size() != 3 || !has("key") || !has("kind") || !has("value") || !keyIsPrimary || primaryColumns != 1) {
    return FileStatus{
        false, true,
        fmt::format("its prefs table has columns ({}) keyed differently from ours", fmt::join(columns, ", "))};
  }
  return {};
}

FileStatus PrefsFile::Configure() {
  {
    Statement q(db_, "PRAGMA journal_mode=WAL");
    if (q.PrepareCode() != SQLITE_OK) return Fail(q.PrepareCode(), "turning on WAL");
    const int rc = q.Step();
    if (rc != SQLITE_ROW) return Fail(rc, "turning on WAL");
    wal_ = strcasecmp(q.Text(0).c_str(), "wal") == 0;
  }
  // In WAL mode NORMAL syncs only at checkpoints: a commit is a write() into the WAL, so it
  // survives the game being killed (the kernel holds the data) and the file stays consistent
  // even on power loss, which can at worst undo the last few commits. FULL would fsync every
  // set, and on phone flash that costs milliseconds each time a setting or a coin total is
  // saved. Without WAL (a file system that cannot share memory) only FULL keeps it safe.
  FileStatus st = Exec(wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (st.ok) st = Exec(kCreateTable);
  if (!st.ok) return st;
  struct {
    sqlite3_stmt** slot;
    const char* sql;
  } const statements[] = {{&put_, kPutSql}, {&erase_, kEraseSql}, {&eraseAll_, kEraseAllSql}};
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "preparing statements");
  }
  return {};
}

LoadReport PrefsFile::LoadInto(PrefMap& out) {
  LoadReport report;
  Statement q(db_, "SELECT key, kind, value FROM prefs");
  if (q.PrepareCode() != SQLITE_OK) {
    report.status = Fail(q.PrepareCode(), "reading the profile");
    return report;
  }
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.Get(), 0));
    const std::string key = k ? std::string(k, static_cast<size_t>(sqlite3_column_bytes(q.Get(), 0))) : std::string();
    std::optional<PrefValue> v;
    if (k) v = ReadValue(q.Get(), q.Text(1));
    if (!v) {
      if (report.skipped++ == 0) report.firstSkipped = key;
      continue;
    }
    out.insert_or_assign(key, std::move(*v));
  }
  if (rc != SQLITE_DONE) report.status = Fail(rc, "reading the profile");
  return report;
}

FileStatus PrefsFile::Put(std::string_view key, const PrefValue& value) {
  // Bound with SQLITE_STATIC: the caller's bytes outlive the step, and nothing is copied.
  // An empty view may have a null data(), which SQLite would bind as NULL.
  sqlite3_bind_text(put_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(put_, 2, KindName(value), -1, SQLITE_STATIC);
  uint32_t nanBits = 0;
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(put_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // Every float is exactly a double, so a REAL gives the same bits back (and -0 stays -0);
    // only NaN has no REAL, so it keeps its bit pattern as a four-byte blob.
    if (std::isnan(*f)) {
      nanBits = FloatBits(*f);
      sqlite3_bind_blob(put_, 3, &nanBits, sizeof nanBits, SQLITE_STATIC);
    } else {
      sqlite3_bind_double(put_, 3, static_cast<double>(*f));
    }
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(put_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  return Finish(put_, sqlite3_step(put_), "saving");
}

FileStatus PrefsFile::Erase(std::string_view key) {
  sqlite3_bind_text(erase_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Finish(erase_, sqlite3_step(erase_), "deleting");
}

FileStatus PrefsFile::EraseAll() { return Finish(eraseAll_, sqlite3_step(eraseAll_), "deleting everything"); }

FileStatus PrefsFile::ReplaceAll(const PrefMap& all) {
  FileStatus st = Exec("BEGIN IMMEDIATE");
  if (!st.ok) return st;
  st = EraseAll();
  for (auto it = all.begin(); st.ok && it != all.end(); ++it) st = Put(it->first, it->second);
  if (st.ok) st = Exec("COMMIT");
  // A failed statement may already have rolled the transaction back; then this just fails.
  if (!st.ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return st;
}

FileStatus PrefsFile::WriteKeys(const PrefMap& all, const std::vector<std::string>& keys) {
  FileStatus st = Exec("BEGIN IMMEDIATE");
  if (!st.ok) return st;
  for (auto it = keys.begin(); st.ok && it != keys.end(); ++it) {
    const auto found = all.find(*it);
    st = found == all.end() ? Erase(*it) : Put(found->first, found->second);
  }
  if (st.ok) st = Exec("COMMIT");
  if (!st.ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return st;
}

FileStatus PrefsFile::BackupTo(const std::string& dest) {
  sqlite3* out = nullptr;
  int rc = sqlite3_open_v2(dest.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  FileStatus st;
  auto fail = [&](int code, std::string_view doing) {
    st.ok = false;
    st.busy = IsBusyCode(code);
    st.message = fmt::format("{}: {} (SQLite code {})", doing, out ? sqlite3_errmsg(out) : sqlite3_errstr(code), code);
  };
  // No syncs: the copy is made on the game's thread and checked before it is ever used, so
  // a copy cut short by a power failure is only passed over.
  if (rc == SQLITE_OK) rc = sqlite3_exec(out, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    fail(rc, "opening the backup");
  } else if (sqlite3_backup* b = sqlite3_backup_init(out, "main", db_, "main")) {
    rc = sqlite3_backup_step(b, -1);  // every page at once: a profile is small
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) fail(rc, "copying the profile");
    else if (finish != SQLITE_OK) fail(finish, "copying the profile");
  } else {
    fail(sqlite3_errcode(out), "starting the backup");
  }
  sqlite3_close_v2(out);
  return st;
}

void PrefsFile::SetBusyTimeout(int ms) { sqlite3_busy_timeout(db_, ms); }

bool PrefsFile::HasMoved() const {
  int moved = 0;
  return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

}  // namespace rb::store
