// Buying and upgrading killed at any moment: a child process buys every weapon and every
// level of weapons and parameters it can, as the shop's buttons do, on a profile file, and
// is killed with SIGKILL again and again. After every kill the coins spent are exactly the
// prices of what the profile owns: nothing paid for nothing, nothing owned for free.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "ProgressionTestSupport.h"
#include "core/Log.h"
#include "core/Random.h"
#include "progression/Purchases.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"
#include "support/ScratchFiles.h"

namespace rb {
namespace {

constexpr int64_t kStartCoins = 1'000'000'000'000;

// Every purchase it can make, each reported through the pipe as it returns; before the
// next one it waits for the parent's go (so it never runs far ahead of the kill), and once
// the parent stops sending (closes the pipe) it buys on as fast as it can, a few dozen
// purchases at most, then waits for the kill: a busy machine can hold the parent's
// moment of waiting for many milliseconds, and the shopper must not run out of things to
// buy and end on its own before the kill.
[[noreturn]] void ShopperChild(const std::string& path, int reportFd, int goFd) {
  log::SetConsole(false);
  PersistentStore::SetCurrent(PersistentStore::Open(path));
  GameManager& gm = test::InstallRegistry(test::FixtureRegistry());
  int loose = 0;  // purchases since the parent let go
  for (bool bought = true; bought;) {
    bought = false;
    auto done = [&](purchase::Result r) {
      if (r != purchase::Result::Done) return;
      bought = true;
      int one = 1;
      if (write(reportFd, &one, sizeof one) != static_cast<ssize_t>(sizeof one)) _exit(2);
      const ssize_t got = read(goFd, &one, sizeof one);
      if (got < 0) _exit(2);
      if (got == 0 && ++loose > 40) {
        for (;;) pause();
      }
    };
    for (WeaponEntry& w : gm.weaponPools) {
      done(w.property.PrefHasWeapon() ? purchase::UpgradeWeapon(w.property) : purchase::BuyWeapon(w.property));
    }
    for (auto& p : gm.upgradeCharacters) done(purchase::UpgradeParameter(*p));
  }
  for (;;) pause();  // everything bought: the kill still comes
}

// What the owned things cost (the starter weapon came free).
int64_t PriceOfWhatIsOwned(GameManager& gm) {
  int64_t spent = 0;
  for (const WeaponEntry& w : gm.weaponPools) {
    const WeaponProperty& p = w.property;
    if (!p.PrefHasWeapon()) continue;
    if (&w != &gm.weaponPools.front()) spent += p.price;
    for (int l = 0; l < p.PrefCurrentLevel(); ++l) spent += p.GetPriceUpgrade(l);
  }
  for (const auto& p : gm.upgradeCharacters) {
    for (int l = 0; l < p->PrefLevel(); ++l) spent += BaseCharacterParameter::GetUpgradeRequire(l);
  }
  return spent;
}

using PurchasesKilled = test::ProgressionTest;

TEST_F(PurchasesKilled, LeaveTheCoinsAndTheItemsTogetherThroughEveryKill) {
  testfiles::TempDir dir;
  const std::string path = (dir.Path() / "profile.db").string();
  {
    PersistentStore::SetCurrent(PersistentStore::Open(path));
    UserData::SetCoin(kStartCoins);
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  }
  const int killAfter[] = {3, 20, 60, 100, 160};  // of some 830 purchases in all
  Random moments(20261225);  // fixed: a failure replays with the same kill times
  int64_t lastSpent = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    int reports[2], go[2];
    ASSERT_EQ(pipe(reports), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(reports[0]);
      close(go[1]);
      ShopperChild(path, reports[1], go[0]);
    }
    close(reports[1]);
    close(go[0]);
    int reported = 0, one = 1;
    while (reported < killAfter[round] && read(reports[0], &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
      ++reported;
      if (write(go[1], &one, sizeof one) != static_cast<ssize_t>(sizeof one)) break;
    }
    // Let loose, the child buys on; the kill lands a moment later, anywhere in a
    // purchase.
    close(go[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(moments.Range(50, 600)));
    kill(pid, SIGKILL);
    while (read(reports[0], &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
    }
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the shopper ended before it was killed";

    PersistentStore::SetCurrent(PersistentStore::Open(path));
    const int64_t spent = PriceOfWhatIsOwned(*gm);
    EXPECT_EQ(kStartCoins - UserData::Coin(), spent) << "coins spent and items owned differ";
    EXPECT_GT(spent, lastSpent) << "purchases that returned are kept";
    lastSpent = spent;
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  }
}

}  // namespace
}  // namespace rb
