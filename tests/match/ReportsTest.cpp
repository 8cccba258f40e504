// The reports' listeners: one may leave, or make another leave, while a report is being
// delivered, and every listener still in place hears every report.
#include <gtest/gtest.h>

#include <vector>

#include "engine/store/PersistentStore.h"
#include "fight/GameReports.h"

using namespace rb;

TEST(Reports, ListenersMayLeaveWhileAReportIsDelivered) {
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  std::vector<int> heard;  // which listener heard which report, in order
  int first = 0, second = 0, third = 0;
  auto listener = [&](int who, auto leave) {
    reports::Listener l;
    l.ingameStat = [&heard, who, leave](IngameStatType, int value, bool) {
      heard.push_back(who * 100 + value);
      leave();
    };
    return l;
  };
  first = reports::AddListener(listener(1, [&] { reports::RemoveListener(first); }));   // leaves itself
  second = reports::AddListener(listener(2, [&] { reports::RemoveListener(third); }));  // sends the third away
  third = reports::AddListener(listener(3, [] {}));

  reports::AddIngameStatValue(IngameStatType::Kill, 1);
  reports::AddIngameStatValue(IngameStatType::Kill, 2);
  reports::RemoveListener(second);
  reports::AddIngameStatValue(IngameStatType::Kill, 3);

  EXPECT_EQ(heard, (std::vector<int>{101, 201, 202}));
  reports::RemoveListener(first);  // leaving twice is harmless
}
