// The dates the profile keeps as text (first logins of the day, the week and the game, the
// idle-reward stamp) and the stored time zone ("+07:00"), read by the time service at every
// start. Whatever the profile holds, the service starts, answers every question about
// them, and writes back only texts it can read again.
//
// Input, lines: first login of the day, of the week, of the game, the time zone, the idle
// stamp, and the device's local time (as "dd/MM/yyyy HH:mm:ss").
#include <string>

#include "FuzzSupport.h"
#include "engine/device/DateTime.h"
#include "engine/device/DeviceClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "meta/time/TimeService.h"

using namespace rb;

namespace {
World* gWorld;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  gWorld = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzz::Fields(fuzz::AsText(data, size), 6, '\n');
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  PersistentStore& store = PersistentStore::Current();
  store.SetString("FirstLoginDay", f[0]);
  store.SetString("FirstLoginWeek", f[1]);
  store.SetString("FirstLoginGameDay", f[2]);
  store.SetInt("retention", 3);
  store.SetString("timeZone", f[3]);
  store.SetString("TimeClaimRewardsAFK", f[4]);
  const DateTime local =
      ParseDateTimeExact(f[5], "dd/MM/yyyy HH:mm:ss").value_or(DateTime::Civil(2024, 1, 10, 12, 0, 0));
  device::FakeClock clock(local.AddMinutes(-420), 420, 0);
  {
    World& world = *gWorld;
    TimeService* time = nullptr;
    {
      BuildScope scope(world);
      time = &world.CreateObject("My Time").AddComponent<TimeService>();
      time->isAllowGetTimeOnline = false;
    }
    for (int i = 0; i < 10 && !time->isDoneStart; ++i) {
      clock.Advance(1.0 / 60.0);
      world.Step(1.0f / 60.0f);
    }
    RB_FUZZ_CHECK(time->isDoneStart, "the time service starts whatever the profile holds");
    (void)time->TimeClaimRewardsAfkToNow();
    (void)time->TimeZoneCompensation();
    const DateTime stamp = time->GetTime(f[4]);
    (void)time->AsTimeAgo(stamp);
    (void)time->CheckNewDay(stamp);
    (void)time->CheckNewWeek(stamp);
    (void)time->DisplayTime(time->GetCurrentTime() - stamp, {}, true, true);
    // What the start wrote, the next start must read.
    const struct {
      const char* key;
      std::string_view before;
    } stored[] = {{"FirstLoginDay", f[0]}, {"FirstLoginWeek", f[1]}, {"FirstLoginGameDay", f[2]}};
    for (const auto& s : stored) {
      const std::string v = store.GetString(s.key);
      if (v != s.before) RB_FUZZ_CHECK(ParseDateTimeExact(v, time->format).has_value(), std::string(s.key) + " = " + v);
    }
    fuzz::ClearWorld(world);
  }
  return 0;
}
