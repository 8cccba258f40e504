// What a write that returned promises: it survives the game being killed, and a failing disk
// loses nothing that the store can still write later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "StoreTestSupport.h"
#include "engine/store/PersistentStore.h"

namespace rb {
namespace {

using storetest::LevelCount;
using storetest::TempDir;

// The values the writer child puts at step i of round r: one of each kind, cycling, plus
// a counter key overwritten every step so that updates are killed as well as inserts.
std::string KeyAt(int round, int i) { return "r" + std::to_string(round) + "." + std::to_string(i); }
float FloatAt(int i) { return static_cast<float>(i) / 7.0f; }
std::string StringAt(int i) { return "value " + std::to_string(i) + " ✓"; }

[[noreturn]] void WriterChild(const std::string& path, int round, int writes, int reportFd) {
  log::SetConsole(false);
  auto s = PersistentStore::Open(path);
  for (int i = 0; i < writes; ++i) {
    const std::string key = KeyAt(round, i);
    switch (i % 3) {
      case 0: s->SetInt(key, i * 31 - 1000); break;
      case 1: s->SetFloat(key, FloatAt(i)); break;
      default: s->SetString(key, StringAt(i)); break;
    }
    s->SetInt("counter", i);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
  }
  _exit(0);
}

TEST(CrashSafety, WritesThatReturnedSurviveKill9) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  PersistentStore::Open(path)->SetString("name", "Ann");

  constexpr int kWrites = 20000;
  const int killAfter[] = {150, 1200, 4000};  // a different moment in each round
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriterChild(path, round, kWrites, fds[1]);
    }
    close(fds[1]);
    int reported = -1, i;
    while (reported < killAfter[round] && read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) reported = i;
    kill(pid, SIGKILL);
    // Whatever it reported before the signal landed counts too.
    while (read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) reported = i;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before it was killed";
    ASSERT_GE(reported, killAfter[round]);

    LevelCount logs;
    auto s = PersistentStore::Open(path);
    EXPECT_EQ(logs.Warnings() + logs.Errors(), 0);
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->GetString("name"), "Ann");
    const int counter = s->GetInt("counter", -1);
    EXPECT_TRUE(counter == reported || counter == reported + 1) << counter << " vs " << reported;
    int lost = 0;
    for (int n = 0; n <= reported; ++n) {
      const std::string key = KeyAt(round, n);
      const bool same = n % 3 == 0   ? s->GetInt(key, -1) == n * 31 - 1000
                        : n % 3 == 1 ? s->GetFloat(key, -1) == FloatAt(n)
                                     : s->GetString(key) == StringAt(n);
      lost += same ? 0 : 1;
    }
    EXPECT_EQ(lost, 0) << "of " << reported + 1 << " reported writes";
  }
}

// Runs in a child, since the file size limit that makes every write fail is per process.
// Returns 0 when all went as it should, else the number of the first check that failed.
int FailingDiskChild(const std::string& path) {
  log::SetConsole(false);
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing us
  LevelCount logs;
  auto s = PersistentStore::Open(path);
  s->SetInt("coins", 10);
  s->SetString("doomed", "x");
  if (!s->IsPersistent()) return 1;

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tiny = saved;
  tiny.rlim_cur = 1;
  if (setrlimit(RLIMIT_FSIZE, &tiny) != 0) return 2;
  s->SetInt("coins", 20);
  s->SetString("name", "Ann");
  s->DeleteKey("doomed");
  s->SetFloat("volume", 0.25f);
  if (s->IsPersistent()) return 3;
  if (s->GetInt("coins") != 20 || s->GetString("name") != "Ann" || s->HasKey("doomed")) return 4;
  if (logs.Errors() != 1) return 5;    // one line for the whole outage
  if (logs.Warnings() != 0) return 6;  // a full disk is no reason to move the file aside

  if (setrlimit(RLIMIT_FSIZE, &saved) != 0) return 7;
  s->SetInt("level", 3);
  if (!s->IsPersistent()) return 8;
  return 0;
}

TEST(CrashSafety, FailingDiskKeepsValuesAndSavesThemOnceItWorks) {
  TempDir dir;
  const std::string path = dir.File("profile.db");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) _exit(FailingDiskChild(path));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "failed check number " << WEXITSTATUS(status);

  auto s = PersistentStore::Open(path);
  EXPECT_EQ(s->GetInt("coins"), 20);
  EXPECT_EQ(s->GetString("name"), "Ann");
  EXPECT_FALSE(s->HasKey("doomed"));
  EXPECT_EQ(s->GetFloat("volume"), 0.25f);
  EXPECT_EQ(s->GetInt("level"), 3);
  EXPECT_TRUE(dir.AsideCopies("profile.db").empty());
}

}  // namespace
}  // namespace rb
