// The app shell as the meta game's screens see it, recording what they asked for and
// letting a test decide when a video pays out or an advert closes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "meta/missions/ScreenLinks.h"

namespace rb::missiontest {

// The links the screens get, recording what they asked for.
struct FakeShell {
  std::vector<MetaScreen> states;
  int backs = 0;
  std::vector<std::string> rewardedAsked, interstitialsAsked, events;
  std::vector<std::function<void()>> pendingPayouts, pendingCloses;
  int relayouts = 0, notyRefreshes = 0;
  bool refuseClicks = false;

  ScreenLinks Links() {
    ScreenLinks l;
    l.canClick = [this](const void*, float) { return !refuseClicks; };
    l.switchState = [this](MetaScreen s) { states.push_back(s); };
    l.backToLastState = [this] { ++backs; };
    l.showRewarded = [this](const std::string& p, std::function<void()> paid) {
      rewardedAsked.push_back(p);
      pendingPayouts.push_back(std::move(paid));
    };
    l.showInterstitial = [this](const std::string& p, std::function<void()> closed) {
      interstitialsAsked.push_back(p);
      pendingCloses.push_back(std::move(closed));
    };
    l.logEvent = [this](const std::string& e) { events.push_back(e); };
    l.relayoutGrid = [this](MissionGrid) { ++relayouts; };
    l.refreshMenuNoty = [this] { ++notyRefreshes; };
    return l;
  }
  // The last video pays out.
  void PayOut() {
    ASSERT_FALSE(pendingPayouts.empty());
    auto f = std::move(pendingPayouts.back());
    pendingPayouts.pop_back();
    f();
  }
  // The last interstitial closes.
  void Close() {
    ASSERT_FALSE(pendingCloses.empty());
    auto f = std::move(pendingCloses.back());
    pendingCloses.pop_back();
    f();
  }
};

}  // namespace rb::missiontest
