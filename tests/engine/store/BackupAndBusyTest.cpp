// The profile's safety nets: rotating backups that come back when the profile turns out
// damaged (a journal left by another database replayed the other's pages into it and the
// player's coins were gone from both copies), and writes that meet a file another program
// holds, kept in memory instead of freezing the frame, and saved once it is free.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "StoreTestSupport.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using storetest::HeldFile;
using storetest::LevelCount;
using storetest::ReadBytes;
using storetest::RunSql;
using storetest::TempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Bak(const std::string& path, int n) { return PersistentStore::BackupPath(path, n); }

int CoinsIn(const std::string& path) {
  storetest::LevelCount quiet;
  return PersistentStore::Open(path)->GetInt("coins", -1);
}

// A journal with a valid commit of someone else's database: what SQLite replays into
// whatever file it finds beside.
std::string ForeignJournal(const TempDir& dir) {
  const std::string other = dir.File("other.db");
  sqlite3* db = nullptr;
  sqlite3_open(other.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE notes(body TEXT);"
               "INSERT INTO notes VALUES('not a profile');",
               nullptr, nullptr, nullptr);
  const std::string wal = ReadBytes(other + "-wal");
  sqlite3_close(db);
  return wal;
}

TEST(Backups, RotateAtMostOnceAMinuteAndAtShutdown) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  auto s = PersistentStore::Open(path);
  const Clock::time_point t0 = Clock::now();
  s->SetInt("coins", 1);
  s->Maintain(t0 + std::chrono::seconds(10));
  EXPECT_FALSE(fs::exists(Bak(path, 1))) << "not within the first minute";
  s->Maintain(t0 + std::chrono::seconds(61));
  ASSERT_TRUE(fs::exists(Bak(path, 1)));
  s->SetInt("coins", 2);
  s->Maintain(t0 + std::chrono::seconds(90));
  EXPECT_FALSE(fs::exists(Bak(path, 2))) << "one a minute";
  s->Maintain(t0 + std::chrono::seconds(125));
  s->Maintain(t0 + std::chrono::seconds(400));  // nothing changed since: no copy of the same
  EXPECT_FALSE(fs::exists(Bak(path, 3)));
  for (int coins = 3; coins <= 5; ++coins) {
    s->SetInt("coins", coins);
    s->Shutdown();
  }
  EXPECT_EQ(CoinsIn(Bak(path, 1)), 5);
  EXPECT_EQ(CoinsIn(Bak(path, 2)), 4);
  EXPECT_EQ(CoinsIn(Bak(path, 3)), 3);
  EXPECT_FALSE(fs::exists(Bak(path, 4)));
  // Each a plain file the sqlite3 tool opens alone.
  EXPECT_FALSE(fs::exists(Bak(path, 1) + "-wal"));
  EXPECT_TRUE(RunSql(Bak(path, 1), "SELECT * FROM prefs"));
}

TEST(Backups, ADamagedProfileComesBackFromTheNewestGoodCopyInOneLogLine) {
  struct Case {
    const char* name;
    bool garbageBak1;
    bool foreignJournal;  // else the profile itself is garbage
    int coins;            // what the profile holds afterwards; -1: a fresh one
  };
  const Case cases[] = {
      {"a garbage profile", false, false, 30},
      {"a garbage profile and a damaged newest backup", true, false, 20},
      {"another database's journal beside a sound profile", false, true, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("profile.db");
    {
      auto s = PersistentStore::Open(path);
      for (int coins = 10; coins <= 30; coins += 10) {
        s->SetInt("coins", coins);
        s->Shutdown();  // backups of 30, 20 and 10
      }
      s->SetInt("coins", 40);  // the profile itself has the most
    }
    if (c.garbageBak1) WriteBytes(Bak(path, 1), testfiles::RandomBytes(8192, 3));
    // A backup is only ever older than the profile's own last write.
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    if (c.foreignJournal) {
      WriteBytes(path + "-wal", ForeignJournal(dir));
      fs::remove(path + "-shm");
    } else {
      WriteBytes(path, testfiles::RandomBytes(8192, 4));
    }
    log::Capture cap;
    LevelCount logs;
    auto s = PersistentStore::Open(path);
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->GetInt("coins", -1), c.coins);
    EXPECT_EQ(logs.Warnings() + logs.Errors(), 1) << cap.Text();
    EXPECT_TRUE(cap.Contains("restored the profile from")) << cap.Text();
    EXPECT_EQ(dir.AsideCopies("profile.db").size(), 1u) << "the damaged file is still kept";
  }
}

TEST(Backups, WithNoGoodCopyAFreshProfileStarts) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  WriteBytes(path, testfiles::RandomBytes(8192, 5));
  WriteBytes(Bak(path, 1), testfiles::RandomBytes(8192, 6));
  RunSql(Bak(path, 2), "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
  log::Capture cap;
  auto s = PersistentStore::Open(path);
  EXPECT_TRUE(s->IsPersistent());
  EXPECT_FALSE(s->HasKey("coins"));
  EXPECT_TRUE(cap.Contains("started a fresh profile")) << cap.Text();
  EXPECT_FALSE(fs::exists(path + ".restoring"));
}

TEST(BusyProfile, WritesAreKeptInMemoryAndSavedOnceTheFileIsFree) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  auto s = PersistentStore::Open(path);
  s->SetInt("coins", 1);
  s->SetString("gone", "x");
  log::Capture cap;
  LevelCount logs;
  HeldFile other(path);
  for (int i = 2; i <= 500; ++i) s->SetInt("coins", i);  // a frame's worth of writes and more
  s->SetString("name", "Ann");
  s->DeleteKey("gone");
  EXPECT_EQ(s->GetInt("coins"), 500);
  EXPECT_FALSE(s->IsPersistent());
  EXPECT_EQ(logs.Warnings() + logs.Errors(), 1) << "one line for the busy file, not one per write:\n" << cap.Text();
  const Clock::time_point t0 = Clock::now();
  s->Maintain(t0 + std::chrono::seconds(2));  // still held: kept, nothing lost
  EXPECT_FALSE(s->IsPersistent());
  other.Release();
  s->Maintain(t0 + std::chrono::seconds(4));
  EXPECT_TRUE(s->IsPersistent()) << cap.Text();
  s.reset();
  auto again = PersistentStore::Open(path);
  EXPECT_EQ(again->GetInt("coins"), 500);
  EXPECT_EQ(again->GetString("name"), "Ann");
  EXPECT_FALSE(again->HasKey("gone"));
  EXPECT_TRUE(dir.AsideCopies("profile.db").empty());
}

TEST(BusyProfile, ShutdownSavesWhatIsKeptAndDeleteAllIsKeptToo) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  auto s = PersistentStore::Open(path);
  s->SetInt("old", 1);
  {
    HeldFile other(path);
    s->SetInt("coins", 7);
    s->DeleteAll();
    s->SetInt("level", 3);
  }
  s->Shutdown();
  EXPECT_TRUE(s->IsPersistent());
  s.reset();
  auto again = PersistentStore::Open(path);
  EXPECT_FALSE(again->HasKey("old"));
  EXPECT_FALSE(again->HasKey("coins"));
  EXPECT_EQ(again->GetInt("level"), 3);
}

}  // namespace
}  // namespace rb
