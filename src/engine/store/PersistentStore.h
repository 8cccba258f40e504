// The player's preferences and profile (coins, levels, owned weapons, settings, mission
// progress...) as keys holding an int, a float or a string, kept in one SQLite file.
//
// Every Set/Delete is committed to the file before it returns, so a value whose setter
// returned survives the game being killed. Reads come from a cache loaded at open and never
// touch the disk. Nothing here throws or crashes on a bad file or a failing disk: problems are
// logged and the store carries on, in memory if it must.
//
// No frame waits on the file for more than a few milliseconds: a write that finds the file
// held by another program (the sqlite3 tool in the middle of a change) stays in the cache
// and is written by Maintain a moment later, or at Shutdown. Maintain also keeps three
// rotating backups of the profile ("<path>.bak-1" newest to "-3", made with SQLite's online
// backup, at most one a minute and one at Shutdown); when the profile turns out damaged at
// open, the newest good copy among them (and the file itself without a journal that did
// not belong to it) comes back in its place before a fresh profile is started.
//
// Threads: only the game's main thread may call a store (and PersistentStore::Current). There
// are no locks; service callbacks from worker threads are already queued to the main thread.
#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/DataDir.h"
#include "engine/store/PrefValue.h"

namespace rb {

namespace store {
class PrefsFile;
}

class PersistentStore {
 public:
  // The largest key and string value a preference may hold; longer ones are refused with a
  // log line (they would be a bug, and SQLite has its own hard limit further up).
  static constexpr size_t kMaxKeyBytes = 64 * 1024;
  static constexpr size_t kMaxValueBytes = 64 * 1024 * 1024;

  // Opens the profile at `path`, creating its folders and the file as needed. Never fails:
  // a damaged, unreadable or foreign file is moved aside to "<path>.damaged-<YYYYmmdd-HHMMSS>"
  // with one warning and a fresh profile is started; a sound file this process may only read
  // is moved aside the same way, its values carried into the fresh file. If the file cannot
  // be used at all (a folder that cannot be written, a path under a regular file), the store
  // logs an error and runs in memory only for this session, starting from the file's values
  // if it can at least read them.
  static std::unique_ptr<PersistentStore> Open(const std::string& path);
  // A store that never touches the disk (tests, tools, and the fallback for Current()).
  static std::unique_ptr<PersistentStore> OpenInMemory();

  ~PersistentStore();
  PersistentStore(const PersistentStore&) = delete;
  PersistentStore& operator=(const PersistentStore&) = delete;

  // A key holding another kind reads as `def`, exactly like a missing key; ints and floats
  // are distinct kinds and never convert into each other.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;  // bit-exact: -0, NaN payloads
  std::string GetString(std::string_view key, std::string_view def = "") const;

  // Setting a key replaces whatever kind it held. Setting the value a key already holds
  // costs no disk write.
  void SetInt(std::string_view key, int v);
  void SetFloat(std::string_view key, float v);
  void SetString(std::string_view key, std::string_view v);  // bytes kept as given (UTF-8)

  // Changes made while a batch is open reach the file together, in one transaction, when the
  // outermost batch closes: a purchase's price and the item it buys are saved both or
  // neither, whenever the game is killed. Reads see every change at once, as always.
  class Batch {
   public:
    explicit Batch(PersistentStore& store = Current());
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PersistentStore& store_;
  };

  bool HasKey(std::string_view key) const;
  // The value under `key` whatever its kind, or null; valid until the next change.
  const store::PrefValue* Find(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Once a frame: retries writes kept back by a busy file (at most once a second) and makes
  // a backup when the profile changed and the last backup is a minute old. Neither waits
  // more than a few milliseconds.
  void Maintain() { Maintain(std::chrono::steady_clock::now()); }
  void Maintain(std::chrono::steady_clock::time_point now);
  // At the end of a session: saves what is still kept back, waiting up to two seconds for a
  // busy file, and makes a backup when anything changed since the last one. The store stays
  // open and usable.
  void Shutdown();

  static constexpr int kBackups = 3;
  static constexpr std::chrono::seconds kBackupInterval{60};
  static constexpr std::chrono::seconds kBusyRetryInterval{1};
  // How long a write during play may wait for another program's lock.
  static constexpr int kFrameWaitMs = 4;
  // "<path>.bak-<n>", n from 1 (newest) to kBackups.
  static std::string BackupPath(const std::string& path, int n);

  // The file this store was opened on ("" for OpenInMemory), also when it fell back to memory.
  const std::string& Path() const { return path_; }
  // True while the file holds every value: false for memory-only stores and while writes
  // are failing (the values are then kept in memory and written once the file works again).
  bool IsPersistent() const;

  // The store the game uses, set once at start-up (tests may set their own). Without one it
  // is an in-memory store. SetCurrent destroys the previous store, so references obtained
  // from Current() must not be kept across it.
  static PersistentStore& Current();
  static void SetCurrent(std::unique_ptr<PersistentStore> s);

 private:
  explicit PersistentStore(std::string path);
  void Attach();
  bool LoadForReading();
  bool SetAside(std::string_view reason, std::string_view outcome, bool restore = false);
  std::string RestoreNewestGood(const std::string& aside);
  void KeepBack(std::string_view key, bool all);
  void FlushKeptBack(int waitMs);
  void MakeBackup(std::chrono::steady_clock::time_point now);
  bool AcceptsKey(std::string_view key) const;
  std::pair<store::PrefMap::iterator, bool> Slot(std::string_view key);
  void Save(const store::PrefMap::value_type& entry);
  // One key's write; inside a batch it only notes the key.
  template <typename Op>
  void WriteThrough(std::string_view what, std::string_view key, const Op& op);
  // `keepBack` keeps whatever the operation writes for later, when the file is busy.
  template <typename Op, typename Keep>
  void WriteOrKeep(std::string_view what, std::string_view key, const Op& op, const Keep& keepBack);
  void CloseBatch();
  void Recover(bool damaged, bool moved);
  void MarkFailing(std::string_view why);

  std::string path_;
  std::unique_ptr<store::PrefsFile> file_;
  store::PrefMap cache_;
  bool backed_ = false;   // opened on a file that worked: writes go to it (or are retried)
  bool failing_ = false;  // the file lacks some cached changes
  // Another program holds the file: changed keys wait here (all of them after DeleteAll).
  bool busy_ = false;
  std::set<std::string, std::less<>> keptBack_;
  bool keptBackAll_ = false;
  std::chrono::steady_clock::time_point nextRetry_{};
  // An open batch: the keys it changed (all of them after DeleteAll), written when it closes.
  int batchDepth_ = 0;
  std::set<std::string, std::less<>> batched_;
  bool batchedAll_ = false;
  // Backups.
  bool changedSinceBackup_ = false;
  std::chrono::steady_clock::time_point lastBackup_ = std::chrono::steady_clock::now();
  bool backupWarned_ = false;
};

}  // namespace rb
