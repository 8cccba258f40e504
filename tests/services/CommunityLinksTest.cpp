// The community links on their own: the installed-app check takes plain ids only.
#include <gtest/gtest.h>

#include "services/CommunityLinks.h"

using namespace rb;

TEST(CommunityLinks, InstalledAppIdsAreNeverPaths) {
  CommunityLinks links;
  for (const char* bad : {"", "../../etc/passwd", "a/b", ".hidden", "com.example..x", "a b"}) {
    EXPECT_FALSE(links.CheckAppInstallation(bad)) << bad;
  }
  EXPECT_FALSE(links.CheckAppInstallation("com.example.surely-not-installed"));
}
