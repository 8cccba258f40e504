// Opening bad, foreign and unusable files, and files that go bad while the game runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "StoreTestSupport.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using storetest::LevelCount;
using storetest::ReadBytes;
using storetest::RunSql;
using storetest::TempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;

using testfiles::RandomBytes;

// A real profile big enough to span many pages, closed so that its WAL is merged in.
void WriteProfile(const std::string& path, int keys) {
  // The store is closed by its destructor when s goes out of scope at the end, so a caller may
  // cut, chmod or copy the file right after this returns.
  auto s = PersistentStore::Open(path);
  // Each value is 100 bytes of one letter, cycling through the alphabet, so 400 keys put 40,000
  // bytes of values in the file.
  for (int i = 0; i < keys; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// One way to spoil a profile. make gets a path in a new scratch folder and must leave a non-empty
// file there when the store is expected to set it aside; name labels the case in failure messages.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

// The cases go from bytes that are not a database, through a broken one, to sound databases with
// the wrong tables. The header case passes the length 16 because the literal ends in a NUL that
// belongs to the header; without the length the string would stop at 15 bytes.
const BadFile kBadFiles[] = {
    {"random garbage", [](const std::string& p) { WriteBytes(p, RandomBytes(8192, 1)); }},
    {"garbage behind a SQLite header",
     [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2)); }},
    {"a profile truncated in the middle",
     [](const std::string& p) {
       WriteProfile(p, 400);
       // Half the file keeps the SQLite header at its start but loses the pages behind it, so
       // looking at the header alone would not reveal the damage.
       fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"a prefs table with other columns",
     [](const std::string& p) {
       // SQLite itself has nothing against this file; it is unusable just because prefs lacks the
       // columns the store reads.
       RunSql(p, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('coins', x'00');");
     }},
    {"a prefs table not keyed by key",
     [](const std::string& p) {
       // The column names fit, but without a primary key on key the table could hold two rows for
       // coins, and a write that replaces by key would have nothing to conflict with.
       RunSql(p, "CREATE TABLE prefs(key TEXT, kind TEXT, value); INSERT INTO prefs VALUES('coins', 'int', 5);");
     }},
    {"another program's database",
     [](const std::string& p) { RunSql(p, "CREATE TABLE scores(player TEXT, points INT);"); }},
};

// Opens the same path twice. The first open must move the bad file away and start afresh, the
// second must find that fresh profile and have nothing left to report.
TEST(DamagedProfile, IsSetAsideOnceForAFreshProfile) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    TempDir dir;
    const std::string path = dir.File("profile.db");
    bad.make(path);
    // Read before the store touches the file, to compare with the copy later. It must not be
    // empty, because an empty file counts as a fresh profile and is not set aside.
    const std::string original = ReadBytes(path);
    ASSERT_FALSE(original.empty());
    {
      LevelCount logs;
      log::Capture capture;
      auto s = PersistentStore::Open(path);
      EXPECT_TRUE(s->IsPersistent());
      // coins is the key planted in the two hand-made prefs tables and key0 comes from the
      // truncated profile; neither may leak into the fresh one.
      EXPECT_FALSE(s->HasKey("coins") || s->HasKey("key0"));
      EXPECT_EQ(logs.Warnings(), 1) << capture.Text();
      EXPECT_EQ(logs.Errors(), 0) << capture.Text();
      EXPECT_TRUE(capture.Contains(".damaged-")) << capture.Text();
      // Goes into the new file, which the second open reads back.
      s->SetInt("coins", 77);
    }
    // Exactly one copy must exist, and the check is an ASSERT because aside[0] is used right after
    // it.
    const auto aside = dir.AsideCopies("profile.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);  // kept byte for byte
    // The name carries the date and time: profile.db.damaged-YYYYmmdd-HHMMSS
    const std::string name = aside[0].filename().string();
    // Just the length is compared, as the time of the run is not known: 10 characters of
    // profile.db, 9 of .damaged- and 15 of date and time make 34.
    EXPECT_EQ(name.size(), std::string("profile.db.damaged-20250101-120000").size()) << name;

    // A new counter starts at zero, so the warning from the first open does not count here.
    LevelCount logs;
    auto s = PersistentStore::Open(path);
    EXPECT_EQ(s->GetInt("coins"), 77);
    EXPECT_EQ(logs.Warnings(), 0);
  }
}

// Neither file holds anything a player could lose, so both are filled in place without a warning
// or an aside copy. The second is a valid database with a version number set but no prefs table,
// unlike the foreign database above, which has a table of its own.
TEST(DamagedProfile, EmptyFilesAreFreshProfiles) {
  const BadFile empties[] = {
      {"a zero-length file", [](const std::string& p) { WriteBytes(p, ""); }},
      {"a database with no tables", [](const std::string& p) { RunSql(p, "PRAGMA user_version = 3; VACUUM;"); }},
  };
  for (const BadFile& e : empties) {
    SCOPED_TRACE(e.name);
    TempDir dir;
    const std::string path = dir.File("profile.db");
    e.make(path);
    LevelCount logs;
    {
      auto s = PersistentStore::Open(path);
      EXPECT_TRUE(s->IsPersistent());
      s->SetString("name", "Ann");
    }
    EXPECT_EQ(PersistentStore::Open(path)->GetString("name"), "Ann");
    EXPECT_EQ(logs.Warnings() + logs.Errors(), 0);
    EXPECT_TRUE(dir.AsideCopies("profile.db").empty());
  }
}

// Expects a path at which no file can be created. Opening must still give a working store that
// reports the path it was asked for, logs one error and keeps its values in memory.
void ExpectWorksInMemory(const std::string& path) {
  LevelCount logs;
  auto s = PersistentStore::Open(path);
  EXPECT_FALSE(s->IsPersistent());
  EXPECT_EQ(s->Path(), path);
  // Checked before the first write, which ties the error to the opening itself; the same count
  // after three changes shows that they add none.
  EXPECT_EQ(logs.Errors(), 1);
  s->SetInt("coins", 5);
  s->SetString("name", "Ann");
  s->DeleteKey("name");
  EXPECT_EQ(s->GetInt("coins"), 5);
  EXPECT_FALSE(s->HasKey("name"));
  EXPECT_EQ(logs.Errors(), 1);  // one line for the session, not one per write
}

// A path under a regular file cannot be created by anyone, root included.
TEST(UnusableProfile, UnderARegularFileRunsInMemory) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  ExpectWorksInMemory(dir.File("file/sub/profile.db"));
}

TEST(UnusableProfile, InAReadOnlyFolderRunsInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  TempDir dir;
  fs::create_directory(dir.File("locked"));
  // Read and execute let the folder be listed and entered, but no file can be created in it.
  fs::permissions(dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  ExpectWorksInMemory(dir.File("locked/profile.db"));
}

// Unlike the test before, a profile already exists in the locked folder: its values must be
// loaded, while changes stay in memory.
TEST(UnusableProfile, InAReadOnlyFolderStillShowsTheProfile) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  TempDir dir;
  const std::string path = dir.File("locked/profile.db");
  {
    // Opening creates the locked folder as well. The block closes the store before the write
    // permission is taken away.
    auto s = PersistentStore::Open(path);
    s->SetInt("coins", 900);
  }
  fs::permissions(dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  LevelCount logs;
  {
    auto s = PersistentStore::Open(path);
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(s->GetInt("coins"), 900);
    s->SetInt("coins", 901);
    EXPECT_EQ(s->GetInt("coins"), 901);
  }
  EXPECT_EQ(logs.Errors(), 1);
  EXPECT_EQ(logs.Warnings(), 0);
  // Writing is allowed again before the last open; reading 900 there shows that 901 never reached
  // the disk.
  fs::permissions(dir.File("locked"), fs::perms::owner_all);
  EXPECT_EQ(PersistentStore::Open(path)->GetInt("coins"), 900);  // the file was left as it was
}

TEST(UnusableProfile, UnreadableFileIsSetAside) {
  if (geteuid() == 0) GTEST_SKIP() << "root may read any file";
  TempDir dir;
  const std::string path = dir.File("profile.db");
  WriteProfile(path, 3);
  // Renaming needs rights on the folder, not on the file, so a file that nobody may read can still
  // be moved aside and replaced.
  fs::permissions(path, fs::perms::none);
  LevelCount logs;
  auto s = PersistentStore::Open(path);
  EXPECT_TRUE(s->IsPersistent());
  EXPECT_EQ(logs.Warnings(), 1);
  EXPECT_EQ(dir.AsideCopies("profile.db").size(), 1u);
}

// A sound profile the game may read but not write keeps its values in a new file.
TEST(UnusableProfile, ReadOnlyFileIsCarriedIntoAFreshOne) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDir dir;
  const std::string path = dir.File("profile.db");
  {
    auto s = PersistentStore::Open(path);
    s->SetInt("coins", 900);
    s->SetString("name", "Ann");
  }
  fs::permissions(path, fs::perms::owner_read);
  LevelCount logs;
  {
    auto s = PersistentStore::Open(path);
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->GetInt("coins"), 900);
    s->SetInt("coins", 901);
  }
  EXPECT_EQ(logs.Warnings(), 1);
  EXPECT_EQ(dir.AsideCopies("profile.db").size(), 1u);
  auto s = PersistentStore::Open(path);
  // coins has the value written in the second session, but name was not touched in it. Finding Ann
  // here proves that the old values were copied into the new file, not just held in memory.
  EXPECT_EQ(s->GetInt("coins"), 901);
  EXPECT_EQ(s->GetString("name"), "Ann");
}

// ---- while the game runs ----

TEST(ProfileInUse, DeletedFileIsWrittenAgainWithEveryValue) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  auto s = PersistentStore::Open(path);
  s->SetInt("coins", 5);
  s->SetString("name", "Ann");
  ASSERT_TRUE(fs::remove(path));  // the -wal and -shm files stay behind, as after a careless clean-up
  // On POSIX the open connection still points at the removed file, and anything written there
  // would vanish on closing. This write has to bring back coins and name too, although only gems
  // changed.
  s->SetInt("gems", 2);
  EXPECT_TRUE(s->IsPersistent());
  // Closed first, because the assignment below would otherwise open the second store while the old
  // one was still alive.
  s.reset();
  s = PersistentStore::Open(path);
  EXPECT_EQ(s->GetInt("coins"), 5);
  EXPECT_EQ(s->GetString("name"), "Ann");
  EXPECT_EQ(s->GetInt("gems"), 2);
}

TEST(ProfileInUse, FileReplacedByGarbageIsSetAsideAndRewritten) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  auto s = PersistentStore::Open(path);
  s->SetInt("coins", 5);
  const std::string garbage = RandomBytes(4096, 3);
  WriteBytes(dir.File("tmp"), garbage);
  // The rename puts a different file under the path while the store keeps the old one open.
  // Writing the garbage straight to path would instead overwrite the very file the store has open.
  fs::rename(dir.File("tmp"), path);
  s->SetInt("gems", 2);
  EXPECT_TRUE(s->IsPersistent());
  s.reset();
  const auto aside = dir.AsideCopies("profile.db");
  ASSERT_EQ(aside.size(), 1u);
  // The copy set aside is the intruding garbage; the values of the old profile go into the new
  // file.
  EXPECT_EQ(ReadBytes(aside[0]), garbage);
  s = PersistentStore::Open(path);
  EXPECT_EQ(s->GetInt("coins"), 5);
  EXPECT_EQ(s->GetInt("gems"), 2);
}

// Two copies of the game on one folder overwrite each other's coins; the second is refused.
TEST(DataDirLock, OneHolderAtATimeAndTheLockGoesWithIt) {
  storetest::TempDir dir;
  DataDirLock::State state;
  std::string why;
  auto first = DataDirLock::Acquire(dir.Path().string(), &state, &why);
  ASSERT_TRUE(first);
  EXPECT_EQ(state, DataDirLock::State::Held);
  // The holder here is in the same process, and it is refused all the same.
  EXPECT_FALSE(DataDirLock::Acquire(dir.Path().string(), &state, &why));
  EXPECT_EQ(state, DataDirLock::State::InUse);
  EXPECT_NE(why.find("another copy"), std::string::npos);
  first.reset();
  // The returned lock is a temporary that goes at the end of this statement, so the folder is free
  // again afterwards.
  EXPECT_TRUE(DataDirLock::Acquire(dir.Path().string(), &state, &why));
  // A missing folder gives Unavailable rather than InUse, so a caller can tell a folder it cannot
  // lock from a second running game.
  EXPECT_FALSE(DataDirLock::Acquire((dir.Path() / "missing").string(), &state, &why));
  EXPECT_EQ(state, DataDirLock::State::Unavailable);
}

}  // namespace
}  // namespace rb
