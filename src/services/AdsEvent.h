// Advertising life-cycle events the ad adapters report: format, stage and network, each
// with its analytics event name "ad_<format>_<stage>_<network>".
#pragma once

#include <optional>
#include <string>

namespace rb {

// Numbered network by network (MAX 0-39, Admob 40-79, GAM 80-119), then by format, then by
// stage (Load, Loaded, LoadFail, Show, Showed, ShowFail, Click, Impression).
enum class AdsEvent : int {
  RewardLoad_MAX = 0, RewardLoaded_MAX = 1, RewardLoadFail_MAX = 2, RewardShow_MAX = 3, RewardShowed_MAX = 4, RewardShowFail_MAX = 5, RewardClick_MAX = 6, RewardImpression_MAX = 7,
  InterLoad_MAX = 8, InterLoaded_MAX = 9, InterLoadFail_MAX = 10, InterShow_MAX = 11, InterShowed_MAX = 12, InterShowFail_MAX = 13, InterClick_MAX = 14, InterImpression_MAX = 15,
  BannerLoad_MAX = 16, BannerLoaded_MAX = 17, BannerLoadFail_MAX = 18, BannerShow_MAX = 19, BannerShowed_MAX = 20, BannerShowFail_MAX = 21, BannerClick_MAX = 22, BannerImpression_MAX = 23,
  MRecLoad_MAX = 24, MRecLoaded_MAX = 25, MRecLoadFail_MAX = 26, MRecShow_MAX = 27, MRecShowed_MAX = 28, MRecShowFail_MAX = 29, MRecClick_MAX = 30, MRecImpression_MAX = 31,
  AOALoad_MAX = 32, AOALoaded_MAX = 33, AOALoadFail_MAX = 34, AOAShow_MAX = 35, AOAShowed_MAX = 36, AOAShowFail_MAX = 37, AOAClick_MAX = 38, AOAImpression_MAX = 39,
  RewardLoad_Admob = 40, RewardLoaded_Admob = 41, RewardLoadFail_Admob = 42, RewardShow_Admob = 43, RewardShowed_Admob = 44, RewardShowFail_Admob = 45, RewardClick_Admob = 46, RewardImpression_Admob = 47,
  InterLoad_Admob = 48, InterLoaded_Admob = 49, InterLoadFail_Admob = 50, InterShow_Admob = 51, InterShowed_Admob = 52, InterShowFail_Admob = 53, InterClick_Admob = 54, InterImpression_Admob = 55,
  BannerLoad_Admob = 56, BannerLoaded_Admob = 57, BannerLoadFail_Admob = 58, BannerShow_Admob = 59, BannerShowed_Admob = 60, BannerShowFail_Admob = 61, BannerClick_Admob = 62, BannerImpression_Admob = 63,
  AOALoad_Admob = 64, AOALoaded_Admob = 65, AOALoadFail_Admob = 66, AOAShow_Admob = 67, AOAShowed_Admob = 68, AOAShowFail_Admob = 69, AOAClick_Admob = 70, AOAImpression_Admob = 71,
  NativeLoad_Admob = 72, NativeLoaded_Admob = 73, NativeLoadFail_Admob = 74, NativeShow_Admob = 75, NativeShowed_Admob = 76, NativeShowFail_Admob = 77, NativeClick_Admob = 78, NativeImpression_Admob = 79,
  RewardLoad_GAM = 80, RewardLoaded_GAM = 81, RewardLoadFail_GAM = 82, RewardShow_GAM = 83, RewardShowed_GAM = 84, RewardShowFail_GAM = 85, RewardClick_GAM = 86, RewardImpression_GAM = 87,
  InterLoad_GAM = 88, InterLoaded_GAM = 89, InterLoadFail_GAM = 90, InterShow_GAM = 91, InterShowed_GAM = 92, InterShowFail_GAM = 93, InterClick_GAM = 94, InterImpression_GAM = 95,
  BannerLoad_GAM = 96, BannerLoaded_GAM = 97, BannerLoadFail_GAM = 98, BannerShow_GAM = 99, BannerShowed_GAM = 100, BannerShowFail_GAM = 101, BannerClick_GAM = 102, BannerImpression_GAM = 103,
  AOALoad_GAM = 104, AOALoaded_GAM = 105, AOALoadFail_GAM = 106, AOAShow_GAM = 107, AOAShowed_GAM = 108, AOAShowFail_GAM = 109, AOAClick_GAM = 110, AOAImpression_GAM = 111,
  NativeLoad_GAM = 112, NativeLoaded_GAM = 113, NativeLoadFail_GAM = 114, NativeShow_GAM = 115, NativeShowed_GAM = 116, NativeShowFail_GAM = 117, NativeClick_GAM = 118, NativeImpression_GAM = 119,
};

constexpr int kAdsEventCount = 120;

enum class AdsNetwork { MAX = 0, Admob = 1, GAM = 2 };
enum class AdsFormat { Reward, Inter, Banner, MRec, AOA, Native };
enum class AdsStage { Load = 0, Loaded, LoadFail, Show, Showed, ShowFail, Click, Impression };

// "ad_reward_load_max" for RewardLoad_MAX; nothing for a value outside the enumeration.
std::optional<std::string> AdsEventName(AdsEvent e);
// The member for a network, format and stage; nothing when the network has no such format
// (MRec exists only on MAX, Native only on Admob and GAM).
std::optional<AdsEvent> MakeAdsEvent(AdsNetwork network, AdsFormat format, AdsStage stage);

}  // namespace rb
