// Values, kinds, deletion and the file layout of the preference store.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "StoreTestSupport.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using storetest::LevelCount;
using storetest::RunSql;
using storetest::TempDir;

// Floats are compared by bit pattern in these tests, because == calls -0.0 and 0.0 equal and a NaN
// unequal to itself.
uint32_t Bits(float f) { return store::FloatBits(f); }
// Copies the bits instead of converting the number, which is how a NaN with a chosen payload can
// be made.
float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Pasted into an SQL statement, the leading quote would end the literal and the rest would drop
// the table. It must come back as ordinary text, both as a key and as a value.
const std::string kNasty = "'); DROP TABLE prefs;--";

// Writes edge values of each kind, closes the store and reads them from a second one, so the
// values have to come from the file. No key appears in two of the lists, since a later write would
// replace the earlier value and its kind.
TEST(PersistentStore, ValuesSurviveReopening) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"coins", 123456}, {"debt", -7}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
  // SQLite turns a NaN bound as a real into NULL, which a NOT NULL column refuses, so the NaN
  // entries need another form in the file.
  const std::vector<std::pair<std::string, float>> floats = {
      {"volume", 0.1f},
      {"negzero", -0.0f},
      {"inf", std::numeric_limits<float>::infinity()},
      {"-inf", -std::numeric_limits<float>::infinity()},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"big", std::numeric_limits<float>::max()},
      {"nan", FromBits(0x7fc12345u)},   // a NaN with a payload
      {"-nan", FromBits(0xffa00001u)},  // a negative signalling NaN
  };
  // The nul entry passes its length of 3, as the literal alone would end at the a. The empty key
  // and the empty value are both valid and must not read as missing.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"name", "Zoë ⚔ 日本語 🥊"},
      {"empty", ""},
      {"nul", std::string("a\0b", 3)},
      {"long", std::string(200000, 'x')},
      {"it's \"quoted\"", kNasty},
      {kNasty, "key and value both"},
      {"", "the empty key"},
      {"ключ", "unicode key"},
  };

  TempDir dir;
  const std::string path = dir.File("sub/dir/profile.db");  // folders are created
  {
    auto s = PersistentStore::Open(path);
    ASSERT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->Path(), path);
    for (auto& [k, v] : ints) s->SetInt(k, v);
    for (auto& [k, v] : floats) s->SetFloat(k, v);
    for (auto& [k, v] : strings) s->SetString(k, v);
    // A key has one kind at a time: the string replaces the int, and GetInt on it then falls back
    // to its default, -1.
    s->SetInt("changes kind", 5);
    s->SetString("changes kind", "now a string");
  }
  auto s = PersistentStore::Open(path);
  ASSERT_TRUE(s->IsPersistent());
  // The defaults 42 and def differ from the stored values, so a lost entry cannot pass for a
  // stored zero or an empty string.
  for (auto& [k, v] : ints) EXPECT_EQ(s->GetInt(k, 42), v) << k;
  for (auto& [k, v] : floats) EXPECT_EQ(Bits(s->GetFloat(k, 42)), Bits(v)) << k;
  for (auto& [k, v] : strings) EXPECT_EQ(s->GetString(k, "def"), v) << k;
  EXPECT_EQ(s->GetString("changes kind"), "now a string");
  EXPECT_EQ(s->GetInt("changes kind", -1), -1);
}

TEST(PersistentStore, OtherKindsReadAsTheDefault) {
  TempDir dir;
  auto onFile = PersistentStore::Open(dir.File("profile.db"));
  auto inMemory = PersistentStore::OpenInMemory();
  EXPECT_FALSE(inMemory->IsPersistent());
  EXPECT_EQ(inMemory->Path(), "");
  // The same checks run on a store with a file and on one without, as callers must not notice
  // which of them they have.
  for (PersistentStore* s : {onFile.get(), inMemory.get()}) {
    s->SetInt("i", 3);
    s->SetFloat("f", 2.5f);  // a whole-number float must not read as an int either
    s->SetFloat("whole", 4.0f);
    s->SetString("s", "7");
    EXPECT_EQ(s->GetFloat("i", -1), -1);
    EXPECT_EQ(s->GetString("i", "def"), "def");
    EXPECT_EQ(s->GetInt("f", -1), -1);
    // The kind decides, not the number: 4.0f would fit an int exactly, yet it gives the default.
    EXPECT_EQ(s->GetInt("whole", -1), -1);
    EXPECT_EQ(s->GetString("f", "def"), "def");
    // Text is not parsed either, so the string 7 does not read as the number 7.
    EXPECT_EQ(s->GetInt("s", -1), -1);
    EXPECT_EQ(s->GetFloat("s", -1), -1);
    EXPECT_EQ(s->GetInt("missing", 9), 9);
    EXPECT_EQ(s->GetString("missing"), "");
    // HasKey asks for the key whatever its kind, so it can be true where a getter of another kind
    // returns its default.
    EXPECT_TRUE(s->HasKey("i") && s->HasKey("f") && s->HasKey("s"));
    EXPECT_FALSE(s->HasKey("missing"));
  }
}

TEST(PersistentStore, DeletionsReachTheFile) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  {
    auto s = PersistentStore::Open(path);
    s->SetInt("a", 1);
    s->SetFloat("b", 2);
    s->SetString("c", "3");
    s->DeleteKey("b");
    // Deleting a key that does not exist is allowed and changes nothing.
    s->DeleteKey("never there");
    EXPECT_FALSE(s->HasKey("b"));
  }
  {
    // This store starts from the file, so b being absent shows that the deletion was saved and not
    // merely applied in memory.
    auto s = PersistentStore::Open(path);
    EXPECT_TRUE(s->HasKey("a"));
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_EQ(s->GetString("c"), "3");
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("a") || s->HasKey("c"));
    s->SetInt("after", 1);  // the store still works after clearing
  }
  auto s = PersistentStore::Open(path);
  // a and c were already gone from memory before closing; a third open shows that DeleteAll
  // emptied the file too, while the later write survived.
  EXPECT_FALSE(s->HasKey("a") || s->HasKey("c"));
  EXPECT_EQ(s->GetInt("after"), 1);
}

// The save is a plain table a player can read with the sqlite3 tool; this is its contract.
TEST(PersistentStore, FileIsAPlainPrefsTableInWalMode) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  {
    auto s = PersistentStore::Open(path);
    s->SetInt("i", 1);
    s->SetFloat("f", 1.5f);
    s->SetString("s", "x");
    // Shows how a NaN is kept: its row below has kind float, but its value is a blob.
    s->SetFloat("n", std::nanf(""));
  }
  // Looks at the file with a plain SQLite connection, once the store has closed it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Joins the first column of the result rows with semicolons. SQL that does not compile gives an
  // empty string, which fails the comparison at the call.
  auto one = [&](const char* sql) {
    sqlite3_stmt* q = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW) {
        if (!out.empty()) out += ";";
        out += reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      }
    }
    // Harmless on a null statement, and needed before closing, as sqlite3_close refuses while a
    // statement is open.
    sqlite3_finalize(q);
    return out;
  };
  // WAL mode is recorded in the database file, so another connection sees it as well.
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  // SQLite keeps the text of CREATE TABLE as written, so even a change of spacing in the store's
  // statement fails here.
  EXPECT_EQ(one("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
  EXPECT_EQ(one("SELECT key || ':' || kind || ':' || typeof(value) FROM prefs ORDER BY key"),
            "f:float:real;i:int:integer;n:float:blob;s:string:text");
  sqlite3_close(db);
}

// Rows a player edited by hand: the ones that still make sense are read, the rest read as
// missing with one warning, and the file itself is kept.
TEST(PersistentStore, HandEditedRowsAreReadOrSkipped) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  // The table has the layout the store itself creates, so the file is accepted and the rows are
  // judged one by one.
  ASSERT_TRUE(RunSql(path,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
                     "INSERT INTO prefs VALUES('coins', 'int', 250), ('speed', 'float', 3),"
                     "  ('ratio', 'float', 0.1), ('title', 'string', 12),"
                     "  ('flag', 'bool', 1), ('word', 'int', 'abc'), ('huge', 'int', 1099511627776),"
                     "  ('far', 'float', 1e300), ('blob', 'float', x'0102');"));
  LevelCount logs;
  log::Capture capture;
  {
    auto s = PersistentStore::Open(path);
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->GetInt("coins"), 250);
    // The value was stored as the integer 3; under kind float it reads as 3.0. In the same way the
    // number 12 under kind string reads as text.
    EXPECT_EQ(s->GetFloat("speed"), 3.0f);
    EXPECT_EQ(s->GetFloat("ratio"), 0.1f);  // the nearest float to the double 0.1
    EXPECT_EQ(s->GetString("title"), "12");
    // Each fails for its own reason: bool is no known kind, abc is not a number, 1099511627776 is
    // 2 to the 40th and beyond INT_MAX, 1e300 is beyond the largest float, and the blob has two
    // bytes where a float has four.
    for (const char* bad : {"flag", "word", "huge", "far", "blob"}) EXPECT_FALSE(s->HasKey(bad)) << bad;
    EXPECT_EQ(logs.Warnings(), 1);
    EXPECT_TRUE(capture.Contains("5 preference row(s)")) << capture.Text();
    // Of the five bad rows this repairs one and the next line removes another, which leaves the
    // three counted after reopening.
    s->SetInt("word", 8);  // overwrites the unreadable row
    s->DeleteKey("flag");  // and deleting reaches rows the cache never held
  }
  EXPECT_TRUE(dir.AsideCopies("profile.db").empty());
  auto s = PersistentStore::Open(path);
  EXPECT_EQ(s->GetInt("word"), 8);
  // The counter has been alive since before the first open, so this is one warning from each open.
  EXPECT_EQ(logs.Warnings(), 2);  // huge, far and blob are still there
  EXPECT_TRUE(capture.Contains("3 preference row(s)")) << capture.Text();
}

TEST(PersistentStore, OversizedKeysAndValuesAreRefused) {
  auto s = PersistentStore::OpenInMemory();
  // One byte over the limit. Such a write is refused whole rather than shortened, so no entry
  // appears under any part of the key.
  const std::string longKey(PersistentStore::kMaxKeyBytes + 1, 'k');
  LevelCount logs;
  s->SetInt(longKey, 1);
  s->SetString(longKey, "v");
  EXPECT_FALSE(s->HasKey(longKey));
  s->SetString("big", std::string(PersistentStore::kMaxValueBytes + 1, 'v'));
  EXPECT_FALSE(s->HasKey("big"));
  // One error for each refused write: two for the long key and one for the big value. The HasKey
  // calls add none.
  EXPECT_EQ(logs.Errors(), 3);
  // The limit itself is still allowed, which pins the boundary between the largest accepted key
  // and the first refused one.
  s->SetString(std::string(PersistentStore::kMaxKeyBytes, 'k'), "the longest key is fine");
  EXPECT_TRUE(s->HasKey(std::string(PersistentStore::kMaxKeyBytes, 'k')));
}

TEST(PersistentStore, CurrentIsInMemoryUntilSet) {
  // The current store is shared by the whole process, so whatever an earlier test may have set is
  // cleared first.
  PersistentStore::SetCurrent(nullptr);
  PersistentStore::Current().SetInt("x", 1);
  EXPECT_FALSE(PersistentStore::Current().IsPersistent());
  // Separate calls to Current must reach the same in-memory store, or the value set above would be
  // gone.
  EXPECT_EQ(PersistentStore::Current().GetInt("x"), 1);

  TempDir dir;
  PersistentStore::SetCurrent(PersistentStore::Open(dir.File("profile.db")));
  EXPECT_TRUE(PersistentStore::Current().IsPersistent());
  // Values from the in-memory store are not carried over to the one that replaces it.
  EXPECT_FALSE(PersistentStore::Current().HasKey("x"));

  // Lets go of the file before dir is destroyed. The store that takes over in memory is a new one,
  // so x from the start does not come back.
  PersistentStore::SetCurrent(nullptr);
  EXPECT_FALSE(PersistentStore::Current().IsPersistent());
  EXPECT_FALSE(PersistentStore::Current().HasKey("x"));
}

TEST(DefaultDataDir, FollowsTheEnvironment) {
  // An empty optional means the variable is unset, while an empty string means it is set to
  // nothing.
  struct Case {
    std::optional<std::string> data, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/games/rb", "/xdg", "/home/p", "/games/rb"},
      {std::nullopt, "/xdg", "/home/p", "/xdg/ragbrawl"},
      {"", "/xdg/", "/home/p", "/xdg/ragbrawl"},                                   // empty counts as unset
      {std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/ragbrawl"},  // XDG wants absolute
      {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/ragbrawl"},
  };
  const char* names[] = {"RAGBRAWL_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  // The environment belongs to the whole process, so the real values are copied here and put back
  // at the end.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  }
  auto set = [](const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set(names[0], c.data);
    set(names[1], c.xdg);
    set(names[2], c.home);
    // The game's own variable wins and is used as it is; then comes an absolute XDG folder, then
    // HOME, both with a ragbrawl folder below. /xdg/ must not give a double slash. A failed EXPECT
    // does not leave the test, so the variables are still restored.
    EXPECT_EQ(DefaultDataDir(), c.expected) << c.expected;
    EXPECT_EQ(DefaultProfilePath(), c.expected + "/profile.db");
  }
  for (int i = 0; i < 3; ++i) set(names[i], saved[i]);
}

}  // namespace
}  // namespace rb
