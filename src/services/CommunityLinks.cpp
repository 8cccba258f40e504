/*
 * Opens the community, maker and store pages through GameFacts, runs the callers' callbacks and
 * looks for another program's desktop entry on disk. Open searches the table that List builds,
 * while the named methods go straight to the same addresses. Callbacks run before the page or the
 * review request, so they say nothing about what the player did there. Nothing is remembered
 * between calls, so a repeated call runs its callback again.
 */
#include "services/CommunityLinks.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/Log.h"
#include "services/GameFacts.h"

namespace rb {

namespace {
constexpr const char* kVideoUrl = "https://ragbrawl.example/community/video";
constexpr const char* kClipsUrl = "https://ragbrawl.example/community/clips";
constexpr const char* kPageUrl = "https://ragbrawl.example/community/page";
constexpr const char* kPhotosUrl = "https://ragbrawl.example/community/photos";
}  // namespace

// The table is built anew on each call, so a changed makerPageUrl shows in the next list.
std::vector<CommunityLink> CommunityLinks::List() const {
  return {
      {"video", "Videos", kVideoUrl},
      {"clips", "Short clips", kClipsUrl},
      {"page", "Community page", kPageUrl},
      {"photos", "Photos", kPhotosUrl},
      {"more_games", "More games", makerPageUrl},
  };
}

// The match is exact and case-sensitive: "clips" opens a page, "Clips" is logged and refused. True
// means the id was found, not that a browser appeared.
bool CommunityLinks::Open(std::string_view id) const {
  for (const CommunityLink& l : List()) {
    if (l.id == id) {
      GameFacts::Get().OpenUrl(l.url);
      return true;
    }
  }
  log::Warn("[QX] No community page \"{}\"", log::Clip(id));
  return false;
}

void CommunityLinks::RateGame(Callback onRateRewarded) {
  // This must come before the review request, so that the listener has acted by the time the game
  // leaves the foreground.
  if (onLeavingForReview) onLeavingForReview();
  if (onRateRewarded) onRateRewarded();
  GameFacts::Get().RequestInAppReview();
}

void CommunityLinks::ShareGame(Callback onShareRewarded) {
  if (onShareRewarded) onShareRewarded();
}

void CommunityLinks::SubscribeYoutube(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl(kVideoUrl);
}
void CommunityLinks::FollowTikTok(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl(kClipsUrl);
}
void CommunityLinks::FollowFacebook(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl(kPageUrl);
}
void CommunityLinks::FollowInstagram(Callback onDone) {
  if (onDone) onDone();
  GameFacts::Get().OpenUrl(kPhotosUrl);
}
void CommunityLinks::FollowTwitter(Callback onDone) {
  if (onDone) onDone();
}

void CommunityLinks::MoreGames() { GameFacts::Get().OpenUrl(makerPageUrl); }
void CommunityLinks::UpdateGame() { GameFacts::Get().OpenUrl(storePageUrl); }
void CommunityLinks::PublishHighScore(int score) { log::Info("[QX] PublishHighScore: {}", score); }
void CommunityLinks::ShowLeaderBoard() { log::Info("[QX] ShowLeaderBoard"); }
void CommunityLinks::ShowWebsite() { log::Info("[QX] ShowWebsite"); }
void CommunityLinks::InstallGame() { log::Info("[QX] InstallGame"); }

bool CommunityLinks::CheckAppInstallation(const std::string& bundleId) const {
  // The id becomes part of a file name: only plain ids, never a path.
  if (bundleId.empty() || bundleId.size() > 255 || bundleId.front() == '.' || bundleId.find("..") != std::string::npos) {
    return false;
  }
  for (char c : bundleId) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                    c == '-';
    if (!ok) return false;
  }
  namespace fs = std::filesystem;
  // The player's own folders come before the system's. The order affects only how soon a match is
  // found, not the answer.
  std::vector<fs::path> dirs;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') dirs.emplace_back(fs::path(x) / "applications");
  if (const char* h = std::getenv("HOME"); h && *h) dirs.emplace_back(fs::path(h) / ".local/share/applications");
  if (const char* d = std::getenv("XDG_DATA_DIRS"); d && *d) {
    std::string all = d;
    // An empty piece is skipped. In "/opt::/usr/share" the pieces are s=0 to e=4, then s=5 to e=5,
    // which is empty, then s=6 to e=16. The "<=" lets s reach the end, where the last piece is
    // empty too.
    for (size_t s = 0; s <= all.size();) {
      size_t e = all.find(':', s);
      if (e == std::string::npos) e = all.size();
      if (e > s && all[s] == '/') dirs.emplace_back(fs::path(all.substr(s, e - s)) / "applications");
      s = e + 1;
    }
  } else {
    dirs.emplace_back("/usr/local/share/applications");
    dirs.emplace_back("/usr/share/applications");
  }
  std::error_code ec;
  for (const auto& d : dirs) {
    // Links are followed, so a link to a regular file counts as installed. A failed lookup returns
    // false and the next folder is tried.
    if (fs::is_regular_file(d / (bundleId + ".desktop"), ec)) return true;
  }
  return false;
}

}  // namespace rb
