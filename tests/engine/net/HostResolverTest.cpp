#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/HostResolver.h"

using namespace rb::net;

namespace {
// Alternates pumping with 5 ms sleeps until done() holds or about maxMillis has passed; 8000 gives
// 1600 rounds. The last call to done() tells success from giving up.
template <typename Pred>
bool PumpUntil(MainThreadQueue& q, Pred done, int maxMillis = 8000) {
  for (int i = 0; i < maxMillis / 5 && !done(); ++i) {
    q.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}
}  // namespace

TEST(HostResolver, ResolvesLocalNamesAndFailsUnknownOnes) {
  MainThreadQueue q;
  HostResolver resolver(SystemResolve, &q);
  std::optional<ResolveResult> local, unknown;
  resolver.Resolve("localhost", 5, [&](const ResolveResult& r) { local = r; });
  // .invalid never resolves; without a network the lookup may also run into the limit.
  resolver.Resolve("no-such-host.invalid", 3, [&](const ResolveResult& r) { unknown = r; });
  ASSERT_TRUE(PumpUntil(q, [&] { return local && unknown; }));
  EXPECT_TRUE(local->ok);
  EXPECT_FALSE(local->addresses.empty());
  EXPECT_FALSE(unknown->ok);
  EXPECT_FALSE(unknown->error.empty());
}

TEST(HostResolver, ASlowResolverIsCutOffAtTheLimit) {
  MainThreadQueue q;
  // Stands for a resolver that takes longer than the game's 5 s.
  HostResolver resolver(
      [](const std::string&) {
        // The lookup takes 1.5 s against a limit of 0.2 s. An answer in under 1.4 s therefore
        // cannot have waited for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ResolveResult r;
        r.ok = true;
        r.addresses = {"10.0.0.1"};
        return r;
      },
      &q);
  std::optional<ResolveResult> got;
  auto start = std::chrono::steady_clock::now();
  resolver.Resolve("slow.example", 0.2f, [&](const ResolveResult& r) { got = r; });
  ASSERT_TRUE(PumpUntil(q, [&] { return got.has_value(); }));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(got->ok);
  EXPECT_TRUE(got->timedOut);
  EXPECT_LT(waited, 1.4) << "the answer waited for the slow lookup instead of the limit";
}

TEST(HostResolver, RunHandsAWorkerResultToTheGameThread) {
  MainThreadQueue q;
  HostResolver resolver([](const std::string& h) {
    ResolveResult r;
    r.ok = h == "good";
    r.error = r.ok ? "" : "unknown";
    return r;
  }, &q);
  std::optional<int> firstGood;
  const std::thread::id main = std::this_thread::get_id();
  bool workerOffMain = false;
  // The first function runs on a worker and may block; its return value is passed to the second
  // through the queue.
  resolver.Run<int>(
      [&] {
        workerOffMain = std::this_thread::get_id() != main;
        const char* hosts[] = {"bad", "bad", "good"};
        for (int i = 0; i < 3; ++i) {
          // Two failures, then "good" at index 2, which is the value expected below; -1 would mean
          // that no host resolved.
          if (resolver.ResolveBlocking(hosts[i], 1).ok) return i;
        }
        return -1;
      },
      [&](int i) { firstGood = i; });
  ASSERT_TRUE(PumpUntil(q, [&] { return firstGood.has_value(); }));
  EXPECT_EQ(*firstGood, 2);
  EXPECT_TRUE(workerOffMain);
}
