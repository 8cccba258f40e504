/*
 * Checks the device layer's clock, its stored identifier, the facts a desktop reports and the
 * filter in front of opening links. The clock test reads a FakeClock through the same free
 * functions that give real time, then reads them again once its scope has closed. The identifier
 * test swaps the current PersistentStore to tell a kept value from a new one, and the last two
 * tests read their results partly from captured log text.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/device/DeviceInfo.h"
#include "engine/store/PersistentStore.h"

using namespace rb;

TEST(DeviceClock, AFakeClockDrivesEveryReadingUntilItGoes) {
  const double realBefore = device::RealTimeSinceStartup();
  {
    // Starts at 13:15 UTC with an offset of 420 minutes, so local time reads 7 hours later, 20:15.
    // The steady clock starts at 100.
    device::FakeClock clock(DateTime::Civil(2024, 1, 31, 13, 15), 420, 100);
    EXPECT_EQ(device::UtcNow(), DateTime::Civil(2024, 1, 31, 13, 15));
    EXPECT_EQ(device::LocalNow(), DateTime::Civil(2024, 1, 31, 20, 15));
    EXPECT_EQ(device::UtcOffsetMinutes(), 420);
    clock.Advance(3600);
    EXPECT_EQ(device::LocalNow(), DateTime::Civil(2024, 1, 31, 21, 15));
    // 100 at the start plus the 3600 advanced: Advance moves the wall clock and the steady clock
    // together.
    EXPECT_DOUBLE_EQ(device::RealTimeSinceStartup(), 3700);
    // Moving the device clock leaves the steady clock alone.
    clock.SetLocal(DateTime::Civil(2030, 1, 1));
    EXPECT_EQ(device::LocalNow(), DateTime::Civil(2030, 1, 1));
    EXPECT_DOUBLE_EQ(device::RealTimeSinceStartup(), 3700);
  }
  EXPECT_GE(device::RealTimeSinceStartup(), realBefore);
  EXPECT_GT(device::UtcNow().Year(), 2000);
  const int offset = device::UtcOffsetMinutes();
  EXPECT_TRUE(offset >= -12 * 60 && offset <= 14 * 60);
}

TEST(DeviceInfo, TheIdentifierIsMadeOnceAndKept) {
  // Starting from an empty store makes the next call create an identifier instead of finding an
  // older one.
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  const std::string id = device::DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(device::DeviceUniqueIdentifier(), id);
  EXPECT_EQ(PersistentStore::Current().GetString("DeviceUniqueIdentifier"), id);
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  EXPECT_NE(device::DeviceUniqueIdentifier(), id);  // a fresh profile is a fresh device
}

TEST(DeviceInfo, DesktopFacts) {
  EXPECT_FALSE(device::AppVersion().empty());
  EXPECT_EQ(device::ApiLevel(), 0);
  device::WifiReading w = device::QueryWifiState();
  EXPECT_TRUE(w.error.empty()) << w.error;
  EXPECT_TRUE(w.state == device::WifiState::Enabled || w.state == device::WifiState::Disabled);
  log::SetMinLevel(LogLevel::Debug);
  log::Capture cap;
  device::Haptic(device::HapticPulse::Pop);
  device::Haptic(device::HapticPulse::Peek);
  // The level goes back to Info before the checks, so a failed one cannot leave it at Debug.
  log::SetMinLevel(LogLevel::Info);
  EXPECT_TRUE(cap.Contains("haptic: pop"));
  EXPECT_TRUE(cap.Contains("haptic: peek"));
}

TEST(DeviceInfo, OnlyPlainWebAddressesAreOpened) {
  // Each is refused before any browser is asked: a link from outside never starts anything else.
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x",
                          "https://example.org/a b", "https://example.org/$(reboot)", "https://example.org/\"x"}) {
    // A new capture for each address, so one refusal's message cannot satisfy the check of the
    // next.
    log::Capture capture;
    EXPECT_FALSE(device::OpenUrl(url)) << url;
    EXPECT_TRUE(capture.Contains("Not a web address")) << url;
  }
}
