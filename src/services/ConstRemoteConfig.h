// Remote-configuration keys (each constant's name is its key) and the in-app default table,
// authored in content/services/remote_config.json.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/RemoteConfigClient.h"

namespace rb {

namespace ConstRemoteConfig {
inline constexpr const char* allowShowAOA = "allowShowAOA";
inline constexpr const char* countShowAOA = "countShowAOA";
inline constexpr const char* firstAOAIsInter = "firstAOAIsInter";
inline constexpr const char* aoaIdGAM = "aoaIdGAM";
inline constexpr const char* aoaIdAdmob = "aoaIdAdmob";
inline constexpr const char* aoaIdMAX = "aoaIdMAX";
inline constexpr const char* firstTime = "firstTime";
inline constexpr const char* allowInterByLevel = "allowInterByLevel";
inline constexpr const char* allowInterBySession = "allowInterBySession";
inline constexpr const char* countPlayToShowInter = "countPlayToShowInter";
inline constexpr const char* timeInterstitial = "timeIntersitial";
inline constexpr const char* timeInterstitialSpam = "timeIntersitialSpam";
inline constexpr const char* interIdGAM = "interIdGAM";
inline constexpr const char* interIdAdmob = "interIdAdmob";
inline constexpr const char* interIdMAX = "interIdMAX";
inline constexpr const char* allowShowInterIngame = "allowShowInterIngame";
inline constexpr const char* timeShowInterIngame = "timeShowInterIngame";
inline constexpr const char* allowShowBanner = "allowShowBanner";
inline constexpr const char* allowBannerAdaptive = "allowBannerAdaptive";
inline constexpr const char* timeRefreshBanner = "timeRefreshBanner";
inline constexpr const char* bannerIdGAM = "bannerIdGAM";
inline constexpr const char* bannerIdAdmob = "bannerIdAdmob";
inline constexpr const char* bannerIdMAX = "bannerIdMAX";
inline constexpr const char* bannerAdaptiveIdMAX = "bannerAdaptiveIdMAX";
inline constexpr const char* bannerAdaptiveIdGAM = "bannerAdaptiveIdGAM";
inline constexpr const char* bannerAdaptiveIdAdmob = "bannerAdaptiveIdAdmob";
inline constexpr const char* rewardedIdMAX = "rewardedIdMAX";
inline constexpr const char* rewardedIdGAM = "rewardedIdGAM";
inline constexpr const char* rewardedIdAdmob = "rewardedIdAdmob";
inline constexpr const char* allowShowNative = "allowShowNative";
inline constexpr const char* timeRefreshNative = "timeRefreshNative";
inline constexpr const char* internetRequire = "internetRequire";
inline constexpr const char* levelCheckInternet = "levelCheckInternet";
inline constexpr const char* versionsGame = "versionsGame";
inline constexpr const char* DefaultConfig_Ver = "DefaultConfig_Ver";
inline constexpr const char* showAdsPlay = "showAdsPlay";
inline constexpr const char* ammo_multiply = "ammo_multiply";
inline constexpr const char* rate_game_earn_coin = "rate_game_earn_coin";
}  // namespace ConstRemoteConfig

struct RemoteConfigKey {
  std::string key;
  ConfigType type = ConfigType::Text;
  std::optional<ConfigDefault> value;  // none: absent from the default table
};

struct RemoteConfigDefaults {
  int version = 1;  // the app's DefaultConfig_Ver
  std::vector<RemoteConfigKey> keys;
  std::map<std::string, ConfigType> Schema() const;
  const RemoteConfigKey* Find(const std::string& key) const;
};

// Reads content/services/remote_config.json; a missing or broken file gives an empty table
// (every value then reads as the client's empty value) and a log line.
RemoteConfigDefaults LoadRemoteConfigDefaults();
// Parses the file's contents; bad entries are skipped with a line each.
RemoteConfigDefaults ParseRemoteConfigDefaults(const nlohmann::json& j);

}  // namespace rb
