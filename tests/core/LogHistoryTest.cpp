// The log's memory of its last lines (the on-screen log reads it): what it keeps, how it
// counts, and the windows a scrolled panel asks for.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/LogHistory.h"

using namespace rb;

TEST(LogHistory, KeepsTheNewestLinesFromEveryThreadAndGivesScrolledWindows) {
  log::History h(10);
  h.Attach();
  h.Attach();  // once is enough: no line twice
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 25; ++i) log::Write(LogLevel::Warning, "from a worker");
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(h.total(), 100u);
  EXPECT_EQ(h.size(), 10u);
  h.Detach();
  log::Write(LogLevel::Error, "not heard");
  EXPECT_EQ(h.total(), 100u);

  for (int i = 1; i <= 10; ++i) h.Add(LogLevel::Info, std::to_string(i));
  struct Case {
    size_t count, back;
    const char* first;
    const char* last;
  };
  for (const Case& c : {Case{4, 0, "7", "10"}, Case{4, 3, "4", "7"}, Case{4, 99, "1", "4"}, Case{20, 5, "1", "10"}}) {
    const auto lines = h.Recent(c.count, c.back);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, c.first) << c.count << " back " << c.back;
    EXPECT_EQ(lines.back().text, c.last) << c.count << " back " << c.back;
  }
  EXPECT_EQ(h.Recent(4).back().number, 110u);  // counted from the first line heard
}
