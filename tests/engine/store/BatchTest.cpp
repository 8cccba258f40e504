// A batch of changes reaches the profile file together or not at all: while it is open the
// file holds none of them (the game reads them all at once), and a busy file keeps all of
// them back and saves them in one go. (A game killed between purchases is
// tests/progression/PurchasesKillTest.cpp.)
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "StoreTestSupport.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using storetest::HeldFile;
using storetest::LevelCount;
using storetest::RowInFile;
using storetest::TempDir;
using Clock = std::chrono::steady_clock;

TEST(StoreBatch, ReachesTheFileWhenTheOutermostBatchCloses) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  auto s = PersistentStore::Open(path);
  s->SetInt("coins", 1000);
  s->SetString("gone", "x");
  {
    PersistentStore::Batch outer(*s);
    s->SetInt("coins", 0);
    {
      PersistentStore::Batch inner(*s);
      s->SetInt("weapon", 0);
      s->DeleteKey("gone");
    }
    EXPECT_EQ(s->GetInt("coins"), 0) << "the game reads its changes at once";
    EXPECT_EQ(s->GetInt("weapon", -1), 0);
    EXPECT_EQ(RowInFile(path, "coins"), "1000") << "an inner batch closing writes nothing yet";
    EXPECT_EQ(RowInFile(path, "weapon"), "");
    EXPECT_EQ(RowInFile(path, "gone"), "x");
  }
  EXPECT_EQ(RowInFile(path, "coins"), "0");
  EXPECT_EQ(RowInFile(path, "weapon"), "0");
  EXPECT_EQ(RowInFile(path, "gone"), "");
  EXPECT_TRUE(s->IsPersistent());

  // Everything deleted in a batch: the file holds exactly what the batch left.
  {
    PersistentStore::Batch b(*s);
    s->DeleteAll();
    s->SetInt("level", 3);
  }
  s.reset();
  auto again = PersistentStore::Open(path);
  EXPECT_FALSE(again->HasKey("coins"));
  EXPECT_EQ(again->GetInt("level"), 3);
}

TEST(StoreBatch, ABusyFileKeepsTheWholeBatchAndSavesItTogether) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  auto s = PersistentStore::Open(path);
  s->SetInt("coins", 1000);
  LevelCount logs;
  HeldFile other(path);
  {
    PersistentStore::Batch b(*s);
    s->SetInt("coins", 0);
    s->SetInt("weapon", 0);
  }
  EXPECT_FALSE(s->IsPersistent());
  EXPECT_EQ(logs.Warnings(), 1);
  other.Release();
  s->Maintain(Clock::now() + std::chrono::seconds(2));
  EXPECT_TRUE(s->IsPersistent());
  EXPECT_EQ(RowInFile(path, "coins"), "0");
  EXPECT_EQ(RowInFile(path, "weapon"), "0");
}

}  // namespace
}  // namespace rb
