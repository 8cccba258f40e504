// The gateway's one-line helpers: rating, sharing, community pages, store pages, the
// installed-app check, the verbose log switch and the advertisement kinds the game does
// not use.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "services/BridgeController.h"
#include "services/GameFacts.h"

namespace rb {

void BridgeController::RateGame(Callback onRateRewarded) {
  ShouldSkipAppOpenAd = true;  // the review sheet sends the game to the background
  if (onRateRewarded) onRateRewarded();
  GameFacts::Get().RequestInAppReview();
}

void BridgeController::ShareGame(Callback onShareRewarded) {
  if (onShareRewarded) onShareRewarded();
}

// The callback runs before the page is opened, so it does not depend on what the player does
// there. The next three methods keep the same order.
void BridgeController::SubscribeYoutube(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl("https://ragbrawl.example/community/video");
}
void BridgeController::FollowTikTok(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl("https://ragbrawl.example/community/clips");
}
void BridgeController::FollowFacebook(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl("https://ragbrawl.example/community/page");
}
void BridgeController::FollowInstagram(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl("https://ragbrawl.example/community/photos");
}
void BridgeController::FollowTwitter(Callback onDone) {
  if (onDone) onDone();
}

void BridgeController::Moregames() { GameFacts::Get().OpenUrl(makerPageUrl); }
void BridgeController::UpdateGame() { GameFacts::Get().OpenUrl(storePageUrl); }
void BridgeController::PublishHighScore(int score) { log::Info("[QX] PublishHighScore: {}", score); }
void BridgeController::ShowLeaderBoard() { log::Info("[QX] ShowLeaderBoard"); }
void BridgeController::ShowWebsite() { log::Info("[QX] ShowWebsite"); }
void BridgeController::InstallGame() { log::Info("[QX] InstallGame"); }

// Checks the id, collects the application folders from the environment, then looks for the id's
// desktop entry in each; the first hit answers true.
bool BridgeController::CheckAppInstallation(const std::string& bundleId) const {
  // The id becomes part of a file name: only plain ids, never a path.
  if (bundleId.empty() || bundleId.size() > 255 || bundleId.front() == '.' || bundleId.find("..") != std::string::npos) {
    return false;
  }
  for (char c : bundleId) {
    // Plain ASCII ranges keep the answer independent of the locale. A slash fails here, so the
    // joined path stays inside the folder searched.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                    c == '-';
    if (!ok) return false;
  }
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  // A relative value is ignored, since it would depend on the current directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') dirs.emplace_back(fs::path(x) / "applications");
  // This folder is searched even when XDG_DATA_HOME names another one.
  if (const char* h = std::getenv("HOME"); h && *h) dirs.emplace_back(fs::path(h) / ".local/share/applications");
  if (const char* d = std::getenv("XDG_DATA_DIRS"); d && *d) {
    std::string all = d;
    // Splits the list at colons. With "share:/usr/share", s=0 and e=5 give a relative piece, which
    // is dropped; s=6 and e=16 give /usr/share/applications; s=17 is past the length of 16 and
    // ends the loop.
    for (size_t s = 0; s <= all.size();) {
      size_t e = all.find(':', s);
      if (e == std::string::npos) e = all.size();
      if (e > s && all[s] == '/') dirs.emplace_back(fs::path(all.substr(s, e - s)) / "applications");
      s = e + 1;
    }
  } else {
    // These two stand in when XDG_DATA_DIRS is unset or empty, not when it merely holds no usable
    // piece.
    dirs.emplace_back("/usr/local/share/applications");
    dirs.emplace_back("/usr/share/applications");
  }
  std::error_code ec;
  for (const auto& d : dirs) {
    // The error_code form does not throw for a missing or unreadable folder; such a folder counts
    // as no match and the search goes on.
    if (fs::is_regular_file(d / (bundleId + ".desktop"), ec)) return true;
  }
  return false;
}

namespace {
// A profile without the key reads as 1, so logging is on until ChangeTestMode stores 0. A stored
// value other than 1 silences it unless the caller passes true.
bool Verbose(bool always) { return always || PersistentStore::Current().GetInt("IsDeviceTest", 1) == 1; }
}  // namespace

void BridgeController::Debug_Log(const std::string& text, bool alwaysShowLog) const {
  if (Verbose(alwaysShowLog)) log::Info("[QX] {}", text);
}
void BridgeController::Debug_LogWarning(const std::string& text, bool alwaysShowLog) const {
  if (Verbose(alwaysShowLog)) log::Warn("[QX] {}", text);
}
void BridgeController::Debug_LogError(const std::string& text, bool alwaysShowLog) const {
  if (Verbose(alwaysShowLog)) log::Error("[QX] {}", text);
}

// Flips the stored switch that Verbose reads and shows the frame rate to match. A missing key
// counts as 1, so the first call stores 0 and hides the frame rate; the next stores 1 and shows
// it.
void BridgeController::ChangeTestMode() {
  PersistentStore& store = PersistentStore::Current();
  const int on = store.GetInt("IsDeviceTest", 1) == 1 ? 0 : 1;
  store.SetInt("IsDeviceTest", on);
  GameFacts::Get().ShowFrameRate(on == 1);
}

void BridgeController::ShowMRECs() { log::Info("Chưa xử lý !"); }
void BridgeController::HideMRECs() {
  if (IsMRECsShowing) log::Info("[QX] HideMRECs");
}
void BridgeController::ShowBannerCollapsible() { log::Info("Chưa xử lý !"); }
void BridgeController::HideBannerCollapsible() {
  // Without an adapter this does nothing.
  if (Ads()) Ads()->HideBannerCollapsible();
}
void BridgeController::ShowNativeInter() { log::Info("Chưa xử lý!"); }

}  // namespace rb
