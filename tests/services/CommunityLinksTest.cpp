// The community links on their own: the installed-app check takes plain ids only.
#include <gtest/gtest.h>

#include "services/CommunityLinks.h"
#include "services/GameFacts.h"

using namespace rb;

// The bad ids cover separate ways to leave a plain package name: nothing at all, climbing out, a
// separator, a leading dot, a double dot and a space.
TEST(CommunityLinks, InstalledAppIdsAreNeverPaths) {
  CommunityLinks links;
  for (const char* bad : {"", "../../etc/passwd", "a/b", ".hidden", "com.example..x", "a b"}) {
    EXPECT_FALSE(links.CheckAppInstallation(bad)) << bad;
  }
  EXPECT_FALSE(links.CheckAppInstallation("com.example.surely-not-installed"));
}

TEST(CommunityLinks, TheSettingsListOpensEachPageByItsId) {
  GameFacts::Get().Reset();
  std::vector<std::string> opened;
  // The lambda holds a reference to the local vector, so it must not be called once this test has
  // returned.
  GameFacts::Get().openUrl = [&](const std::string& url) { opened.push_back(url); };
  CommunityLinks links;
  const auto list = links.List();
  ASSERT_GE(list.size(), 4u);
  for (const CommunityLink& l : list) {
    EXPECT_FALSE(l.title.empty()) << l.id;
    EXPECT_TRUE(links.Open(l.id)) << l.id;
    EXPECT_EQ(opened.back(), l.url);
  }
  EXPECT_EQ(opened.size(), list.size());
  EXPECT_FALSE(links.Open("nowhere"));
  // An unknown id has to fail without opening a page, so the count stays put.
  EXPECT_EQ(opened.size(), list.size());
  GameFacts::Get().Reset();
}
