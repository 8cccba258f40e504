// The one-line helpers the screens call for rating, sharing, the community pages, the
// store pages and the leaderboard, and the check whether another app is installed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

// One page the settings list: what to call it and where it goes.
struct CommunityLink {
  std::string id;     // what Open takes
  std::string title;  // shown to the player
  std::string url;
};

class CommunityLinks {
 public:
  using Callback = std::function<void()>;

  // Where "Update" sends the player, and the maker's other games.
  std::string storePageUrl = "https://ragbrawl.example/update";
  std::string makerPageUrl = "https://ragbrawl.example/games";
  // The review sheet is about to send the game to the background (the gateway then skips
  // its welcome-back advertisement).
  std::function<void()> onLeavingForReview;

  // The community pages and the maker's other games, in the order the settings show them;
  // each opens in the system's browser.
  std::vector<CommunityLink> List() const;
  // Opens the page with that id; false (logged) for an id the list does not have.
  bool Open(std::string_view id) const;

  void RateGame(Callback onRateRewarded);
  void ShareGame(Callback onShareRewarded);
  void SubscribeYoutube(Callback onDone);
  void FollowTikTok(Callback onDone);
  void FollowFacebook(Callback onDone);
  void FollowInstagram(Callback onDone);
  void FollowTwitter(Callback onDone);
  void MoreGames();
  void UpdateGame();
  void PublishHighScore(int score);
  void ShowLeaderBoard();
  void ShowWebsite();
  void InstallGame();
  // Whether an application with this id is installed (a desktop entry "<id>.desktop" in
  // the usual application folders); false for anything that is not a plain id.
  bool CheckAppInstallation(const std::string& bundleId) const;
};

}  // namespace rb
