#include "engine/store/PersistentStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/Log.h"
#include "engine/store/DamagedFile.h"
#include "engine/store/PrefsFile.h"

namespace rb {

namespace {

using store::OpenState;
using store::PrefMap;
using store::PrefValue;

constexpr std::string_view kFreshProfile = "started a fresh profile";
constexpr std::string_view kFreshCopy = "wrote every preference to a fresh file";

// Keys go into log lines; a runaway one should not flood the log.
std::string_view Short(std::string_view key) { return key.size() > 80 ? key.substr(0, 80) : key; }

std::unique_ptr<PersistentStore>& CurrentSlot() {
  static std::unique_ptr<PersistentStore> current;
  return current;
}

void ReportSkipped(const std::string& path, const store::LoadReport& r) {
  if (r.skipped == 0) return;
  log::Warn(
      "store: {} has {} preference row(s) of an unknown kind or a value that does not fit it "
      "(the first is '{}'); they read as missing",
      path, r.skipped, Short(r.firstSkipped));
}

}  // namespace

PersistentStore::PersistentStore(std::string path) : path_(std::move(path)) {}
PersistentStore::~PersistentStore() = default;

std::unique_ptr<PersistentStore> PersistentStore::OpenInMemory() {
  return std::unique_ptr<PersistentStore>(new PersistentStore(""));
}

std::unique_ptr<PersistentStore> PersistentStore::Open(const std::string& path) {
  std::unique_ptr<PersistentStore> s(new PersistentStore(path));
  s->Attach();
  return s;
}

void PersistentStore::Attach() {
  if (path_ == ":memory:") return;  // SQLite's own name for a database that is never saved
  if (path_.empty()) {
    log::Error("store: no profile file given; preferences are kept in memory only this session");
    return;
  }
  namespace fs = std::filesystem;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      log::Error("store: cannot create the folder {} ({}); preferences are kept in memory only this session",
                 parent.string(), ec.message());
      return;
    }
  }

  // At most two rounds: the file as found, then the fresh one after moving it aside.
  bool movedAside = false;
  bool carried = false;  // cache_ holds the values of a read-only file that was moved aside
  for (;;) {
    store::OpenResult r = store::PrefsFile::Open(path_);
    if (r.state == OpenState::Ready) {
      if (carried) {
        const store::FileStatus st = r.file->ReplaceAll(cache_);
        if (!st.ok) {
          log::Error("store: cannot write {} ({}); preferences are kept in memory only this session", path_,
                     st.message);
          return;
        }
      } else {
        const store::LoadReport lr = r.file->LoadInto(cache_);
        if (!lr.status.ok) {
          cache_.clear();
          r.file.reset();
          if (lr.status.damaged && !movedAside) {
            if (!SetAside(fmt::format("is not a usable profile ({})", lr.status.message), kFreshProfile, true)) return;
            movedAside = true;
            continue;
          }
          log::Error("store: cannot read {} ({}); preferences are kept in memory only this session", path_,
                     lr.status.message);
          return;
        }
        ReportSkipped(path_, lr);
      }
      if (!r.file->IsWal()) {
        log::Warn("store: {} cannot use WAL journaling on this file system; every write is synced in full", path_);
      }
      file_ = std::move(r.file);
      file_->SetBusyTimeout(kFrameWaitMs);
      backed_ = true;
      return;
    }
    if (r.state == OpenState::Unavailable && !movedAside) {
      // Typically a folder we may no longer write: the player should still see their profile.
      if (LoadForReading()) {
        log::Error("store: {} {}; its {} preferences are loaded, but changes are kept in memory only this session",
                   path_, r.reason, cache_.size());
        return;
      }
    }
    if (r.state == OpenState::Unavailable || movedAside) {
      log::Error("store: {} {}; preferences are kept in memory only this session", path_, r.reason);
      return;
    }
    if (r.state == OpenState::ReadOnly) {
      // A sound profile we may not write: keep its values and move them into a file we own.
      const store::LoadReport lr = r.file->LoadInto(cache_);
      r.file.reset();
      if (lr.status.ok) {
        ReportSkipped(path_, lr);
        carried = true;
      } else {
        cache_.clear();
      }
      if (!SetAside(r.reason, carried ? kFreshCopy : kFreshProfile, !carried)) return;
    } else if (!SetAside(r.reason, kFreshProfile, true)) {
      return;
    }
    movedAside = true;
  }
}

bool PersistentStore::LoadForReading() {
  for (const bool immutable : {false, true}) {
    std::unique_ptr<store::PrefsFile> f = store::PrefsFile::OpenForReading(path_, immutable);
    if (!f) return false;
    const store::LoadReport lr = f->LoadInto(cache_);
    if (lr.status.ok) {
      ReportSkipped(path_, lr);
      return true;
    }
    cache_.clear();
  }
  return false;
}

bool PersistentStore::SetAside(std::string_view reason, std::string_view outcome, bool restore) {
  std::string aside, error;
  if (store::MoveAside(path_, &aside, &error)) {
    const std::string from = restore ? RestoreNewestGood(aside) : std::string();
    if (!from.empty()) {
      log::Warn("store: {} {}; moved it to {} and restored the profile from {}", path_, reason, aside, from);
    } else {
      log::Warn("store: {} {}; moved it to {} and {}", path_, reason, aside, outcome);
    }
    return true;
  }
  log::Error("store: {} {}, and it cannot be moved aside ({}); preferences are kept in memory only", path_, reason,
             error);
  return false;
}

bool PersistentStore::IsPersistent() const { return backed_ && file_ && !failing_ && !busy_; }

std::string PersistentStore::BackupPath(const std::string& path, int n) { return path + ".bak-" + std::to_string(n); }

namespace {

std::optional<std::filesystem::file_time_type> ModifiedAt(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return t;
}

// Whether the file at `path` is a profile with something in it (opening it as the store
// does: checks, journal, table).
bool HoldsAProfile(const std::string& path) {
  store::OpenResult r = store::PrefsFile::Open(path);
  if (r.state != OpenState::Ready) return false;
  PrefMap values;
  return r.file->LoadInto(values).status.ok && !values.empty();
}

}  // namespace

// The candidates, newest first by the time their pages were last written: the backups, and
// the file just set aside read without its journal (what it held at its last checkpoint,
// which is all of it when the journal was another database's). The first that opens as a
// profile with something in it is copied into place. Returns what it came from.
std::string PersistentStore::RestoreNewestGood(const std::string& aside) {
  struct Candidate {
    std::string path, name;
    std::filesystem::file_time_type when;
  };
  std::vector<Candidate> candidates;
  if (auto t = ModifiedAt(aside)) candidates.push_back({aside, "the set-aside file without its journal", *t});
  for (int n = 1; n <= kBackups; ++n) {
    const std::string b = BackupPath(path_, n);
    if (auto t = ModifiedAt(b)) candidates.push_back({b, b, *t});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.when > b.when; });
  const std::string trial = path_ + ".restoring";
  namespace fs = std::filesystem;
  for (const Candidate& c : candidates) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(trial + suffix, ec);
    fs::copy_file(c.path, trial, fs::copy_options::overwrite_existing, ec);
    const bool good = !ec && HoldsAProfile(trial);
    store::RemoveCompanions(trial);
    if (good && std::rename(trial.c_str(), path_.c_str()) == 0) return c.name;
    fs::remove(trial, ec);
  }
  return {};
}

// ---- reads: the cache only ----

int PersistentStore::GetInt(std::string_view key, int def) const {
  const auto it = cache_.find(key);
  const int* v = it == cache_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : def;
}

float PersistentStore::GetFloat(std::string_view key, float def) const {
  const auto it = cache_.find(key);
  const float* v = it == cache_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PersistentStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = cache_.find(key);
  const std::string* v = it == cache_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

bool PersistentStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

const PrefValue* PersistentStore::Find(std::string_view key) const {
  const auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

// ---- writes: the cache, then the file ----

bool PersistentStore::AcceptsKey(std::string_view key) const {
  if (key.size() <= kMaxKeyBytes) return true;
  log::Error("store: ignored a key of {} bytes (at most {} are allowed), starting '{}'", key.size(), kMaxKeyBytes,
             Short(key));
  return false;
}

std::pair<PrefMap::iterator, bool> PersistentStore::Slot(std::string_view key) {
  const auto it = cache_.find(key);
  if (it != cache_.end()) return {it, false};
  return {cache_.emplace(std::string(key), 0).first, true};
}

void PersistentStore::SetInt(std::string_view key, int v) {
  if (!AcceptsKey(key)) return;
  auto [it, fresh] = Slot(key);
  if (!fresh && !failing_ && store::SamePref(it->second, PrefValue(v))) return;
  it->second = v;
  Save(*it);
}

void PersistentStore::SetFloat(std::string_view key, float v) {
  if (!AcceptsKey(key)) return;
  auto [it, fresh] = Slot(key);
  if (!fresh && !failing_ && store::SamePref(it->second, PrefValue(v))) return;
  it->second = v;
  Save(*it);
}

void PersistentStore::SetString(std::string_view key, std::string_view v) {
  if (!AcceptsKey(key)) return;
  if (v.size() > kMaxValueBytes) {
    log::Error("store: ignored a value of {} bytes for '{}' (at most {} are allowed)", v.size(), Short(key),
               kMaxValueBytes);
    return;
  }
  auto [it, fresh] = Slot(key);
  std::string* s = std::get_if<std::string>(&it->second);
  if (s && !fresh && !failing_ && *s == v) return;
  if (s) {
    s->assign(v);  // reuses the string's buffer
  } else {
    it->second.emplace<std::string>(v);
  }
  Save(*it);
}

void PersistentStore::Save(const PrefMap::value_type& entry) {
  WriteThrough("saving", entry.first, [&entry](store::PrefsFile& f) { return f.Put(entry.first, entry.second); });
}

void PersistentStore::KeepBack(std::string_view key, bool all) {
  if (all) {
    keptBackAll_ = true;
    keptBack_.clear();
  } else if (!keptBackAll_) {
    keptBack_.emplace(key);
  }
}

void PersistentStore::DeleteKey(std::string_view key) {
  if (key.size() > kMaxKeyBytes) return;  // nothing can be stored under it
  if (const auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
  // The file is asked even when the cache had no such key: a row that could not be read at
  // open is not in the cache but should still go.
  WriteThrough("deleting", key, [key](store::PrefsFile& f) { return f.Erase(key); });
}

void PersistentStore::DeleteAll() {
  cache_.clear();
  if (batchDepth_ > 0) {
    batchedAll_ = true;
    batched_.clear();
    return;
  }
  if (busy_) {
    KeepBack({}, true);
    return;
  }
  WriteThrough("deleting", "every key", [](store::PrefsFile& f) { return f.EraseAll(); });
  if (busy_) KeepBack({}, true);
}

template <typename Op>
void PersistentStore::WriteThrough(std::string_view what, std::string_view key, const Op& op) {
  if (!backed_) return;
  if (batchDepth_ > 0) {
    if (!batchedAll_) batched_.emplace(key);
    return;
  }
  WriteOrKeep(what, key, op, [this, key] { KeepBack(key, false); });
}

template <typename Op, typename Keep>
void PersistentStore::WriteOrKeep(std::string_view what, std::string_view key, const Op& op, const Keep& keepBack) {
  if (busy_) {  // the cache only, until Maintain finds the file free again
    keepBack();
    return;
  }
  if (!file_ || failing_) {
    Recover(false, false);
    return;
  }
  // SQLite keeps writing happily into a file that was deleted or replaced under it; those
  // writes would be lost at the next start.
  if (file_->HasMoved()) {
    log::Warn("store: {} was moved or deleted while in use; writing every preference to a new file there", path_);
    Recover(false, true);
    return;
  }
  const store::FileStatus st = op(*file_);
  if (st.ok) {
    changedSinceBackup_ = true;
    return;
  }
  if (st.busy) {
    // Another program is in the middle of a change: waiting for it would freeze the frame.
    busy_ = true;
    keepBack();
    nextRetry_ = std::chrono::steady_clock::now() + kBusyRetryInterval;
    log::Warn("store: {} is held by another program ({}); changes are kept and saved as soon as it is free", path_,
              st.message);
    return;
  }
  log::Error("store: {} '{}' in {} failed ({}); the value is kept in memory and saved once the file works again", what,
             Short(key), path_, st.message);
  failing_ = true;
  Recover(st.damaged, false);
}

PersistentStore::Batch::Batch(PersistentStore& store) : store_(store) { ++store_.batchDepth_; }

PersistentStore::Batch::~Batch() {
  if (--store_.batchDepth_ == 0) store_.CloseBatch();
}

void PersistentStore::CloseBatch() {
  const bool all = batchedAll_;
  std::vector<std::string> keys(batched_.begin(), batched_.end());
  batched_.clear();
  batchedAll_ = false;
  if (!backed_ || (!all && keys.empty())) return;
  if (all) {
    WriteOrKeep("saving", "every key", [this](store::PrefsFile& f) { return f.ReplaceAll(cache_); },
                [this] { KeepBack({}, true); });
    return;
  }
  // Kept back, the keys go to the file together again: FlushKeptBack writes them in one
  // transaction.
  WriteOrKeep("saving", keys.front(), [&](store::PrefsFile& f) { return f.WriteKeys(cache_, keys); },
              [&] {
                for (const std::string& k : keys) KeepBack(k, false);
              });
}

// The cache is the truth here: whatever file we end up with is rewritten to hold exactly it,
// so a recovered file has every change made while the old one was failing.
void PersistentStore::Recover(bool damaged, bool moved) {
  file_.reset();
  if (moved) store::RemoveCompanions(path_);  // they belonged to the file that went away
  if (damaged && !SetAside("turned out to be damaged", kFreshCopy)) {
    MarkFailing("it cannot be moved aside");
    return;
  }
  store::OpenResult r = store::PrefsFile::Open(path_, kFrameWaitMs);
  if (r.state == OpenState::Damaged || r.state == OpenState::ReadOnly) {
    r.file.reset();
    if (!SetAside(r.reason, kFreshCopy)) {
      MarkFailing("it cannot be moved aside");
      return;
    }
    r = store::PrefsFile::Open(path_, kFrameWaitMs);
  }
  if (r.state != OpenState::Ready) {
    MarkFailing(r.reason);
    return;
  }
  const store::FileStatus st = r.file->ReplaceAll(cache_);
  if (!st.ok) {
    MarkFailing(st.message);
    return;
  }
  file_ = std::move(r.file);
  file_->SetBusyTimeout(kFrameWaitMs);
  changedSinceBackup_ = true;
  if (failing_) {
    failing_ = false;
    log::Info("store: {} works again; every preference is saved", path_);
  }
}

// ---- upkeep: writes kept back, backups ----

void PersistentStore::FlushKeptBack(int waitMs) {
  if (!file_) return;
  if (file_->HasMoved()) {  // the whole cache goes to the new file anyway
    busy_ = false;
    keptBack_.clear();
    keptBackAll_ = false;
    Recover(false, true);
    return;
  }
  const std::vector<std::string> keys(keptBack_.begin(), keptBack_.end());
  file_->SetBusyTimeout(waitMs);
  const store::FileStatus st = keptBackAll_ ? file_->ReplaceAll(cache_) : file_->WriteKeys(cache_, keys);
  file_->SetBusyTimeout(kFrameWaitMs);
  if (st.busy) {
    nextRetry_ = std::chrono::steady_clock::now() + kBusyRetryInterval;
    return;
  }
  const size_t count = keptBackAll_ ? cache_.size() : keys.size();
  busy_ = false;
  keptBack_.clear();
  keptBackAll_ = false;
  if (!st.ok) {  // not a lock after all: the failing file's own path
    failing_ = true;
    log::Error("store: saving the kept changes to {} failed ({}); they stay in memory", path_, st.message);
    Recover(st.damaged, false);
    return;
  }
  changedSinceBackup_ = true;
  log::Info("store: {} is free again; {} kept change(s) saved", path_, count);
}

void PersistentStore::MakeBackup(std::chrono::steady_clock::time_point now) {
  lastBackup_ = now;
  if (!file_ || failing_ || busy_) return;
  namespace fs = std::filesystem;
  const std::string fresh = path_ + ".bak-new";
  std::error_code ec;
  fs::remove(fresh, ec);
  fs::remove(fresh + "-journal", ec);
  const store::FileStatus st = file_->BackupTo(fresh);
  if (!st.ok) {
    fs::remove(fresh, ec);
    if (!st.busy && !backupWarned_) {
      backupWarned_ = true;
      log::Warn("store: cannot back up {} ({}); the profile itself is kept as usual", path_, st.message);
    }
    return;
  }
  // Oldest out, newest in at 1; each rename replaces its target in one step.
  for (int n = kBackups - 1; n >= 1; --n) std::rename(BackupPath(path_, n).c_str(), BackupPath(path_, n + 1).c_str());
  if (std::rename(fresh.c_str(), BackupPath(path_, 1).c_str()) != 0) {
    fs::remove(fresh, ec);
    return;
  }
  changedSinceBackup_ = false;
}

void PersistentStore::Maintain(std::chrono::steady_clock::time_point now) {
  if (!backed_) return;
  if (busy_ && now >= nextRetry_) FlushKeptBack(kFrameWaitMs);
  if (changedSinceBackup_ && now - lastBackup_ >= kBackupInterval) MakeBackup(now);
}

void PersistentStore::Shutdown() {
  if (!backed_) return;
  if (busy_) FlushKeptBack(2000);
  if (busy_) {
    log::Error("store: {} is still held by another program; {} change(s) of this session could not be saved", path_,
               keptBackAll_ ? cache_.size() : keptBack_.size());
  }
  if (changedSinceBackup_) MakeBackup(std::chrono::steady_clock::now());
}

void PersistentStore::MarkFailing(std::string_view why) {
  if (!failing_) {
    log::Error("store: cannot save to {} ({}); preferences are kept in memory and saved once it works again", path_,
               why);
  }
  failing_ = true;
}

// ---- the game's store ----

PersistentStore& PersistentStore::Current() {
  std::unique_ptr<PersistentStore>& s = CurrentSlot();
  if (!s) s = OpenInMemory();
  return *s;
}

void PersistentStore::SetCurrent(std::unique_ptr<PersistentStore> s) { CurrentSlot() = std::move(s); }

}  // namespace rb
