// The built-in ad adapter: instead of a network's advertisements it shows the game's own
// full-screen promotion cards (PromoCards.h: real weapons and outfits of the registry, the
// talents) as interstitials, rewarded videos (paid out when their countdown ends), app-open
// cards and a banner strip, drawn by PromoCardView. Its fill can be set for tests and trials (RAGBRAWL_ADS):
// "fill" loads and shows, "nofill" never loads, "fail" loads but fails to open.
// Life-cycle events are reported like a network's (MAX by default).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "engine/ui/UiOverlay.h"
#include "services/AdsAdapter.h"
#include "services/PromoCards.h"

namespace rb {

class PromoPicture;
namespace gui {
class Button;
class Label;
class Screen;
class Widget;
}  // namespace gui

enum class PromoFill { Fill, NoFill, Fail };
// "fill", "nofill" (also "no-fill", "no_fill"), "fail"; anything else is Fill with a warning.
PromoFill ParsePromoFill(std::string_view text);


class PromoCardAdapter : public AdsAdapter {
 public:
  explicit PromoCardAdapter(PromoFill fill = PromoFill::Fill);

  PromoFill fill;
  AdsNetwork network = AdsNetwork::MAX;
  float initSeconds = 0.5f;
  float loadSeconds = 1.0f;
  float retrySeconds = 10.0f;   // after a load that found nothing
  float closeSeconds = 3.0f;    // an interstitial can be closed after this long
  float rewardSeconds = 5.0f;   // a rewarded card pays out after this long
  bool autoClose = false;       // close as soon as allowed (headless runs: nobody taps)
  float bannerHeightPx = 50;
  std::vector<PromoCard> cards;  // the kinds of card, in turn (LoadPromoCards)

  void Initialize(Callback onInitialized) override;
  bool IsInitialized() const override { return initialized_; }
  void Prepare(bool appOpenAllowed, bool bannerAllowed) override;
  bool IsInterstitialAvailable() const override { return inter_.loaded && !Showing(); }
  void ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone, bool isSplash) override;
  bool IsRewardedAvailable() const override { return reward_.loaded && !Showing(); }
  void ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed) override;
  bool IsAppOpenAvailable() const override { return aoa_.loaded && !Showing(); }
  void ShowAppOpen(const std::string& placement, Callback onClosed) override;
  void ShowBanner(bool isTop, bool adaptive) override;
  void HideBanner() override;
  float BannerHeight() const override { return bannerShowing_ ? bannerHeightPx : 0; }
  bool IsBannerShowing() const override { return bannerShowing_; }
  bool IsFullscreenShowing() const override { return Showing(); }
  void Update(double realTime) override;

  // For the view.
  enum class Kind { None, Interstitial, Rewarded, AppOpen };
  struct Screen {
    Kind kind = Kind::None;
    const PromoCard* card = nullptr;
    bool canClose = false;
    double openFor = 0;    // seconds since it opened
    float rewardLeft = 0;  // seconds until the reward (rewarded cards)
    bool rewardPaid = false;
    bool banner = false, bannerTop = true, bannerAdaptive = false;
    const PromoCard* bannerCard = nullptr;
  };
  Screen Current() const;
  // The player closed the card (only once it may be closed) or tapped it.
  void Close();
  void Click();
  // The card's button may lead to what it shows: once the card may be closed (a rewarded
  // one once it has paid, so the reward is never lost to it).
  bool CanFollow() const;
  // The card's button: a click, and once it may be followed, the card closes (its callbacks
  // run as on a close) and the game opens what it showed (promo::openTarget).
  void Follow();

 private:
  struct Slot {
    AdsFormat format;
    bool loaded = false, loading = false;
    double readyAt = 0;
    std::string placement{};
  };
  bool Showing() const { return kind_ != Kind::None; }
  void Report(AdsFormat f, AdsStage s, const std::string& placement, const std::string& error = "");
  void StartLoad(Slot& s);
  void FinishLoad(Slot& s);
  Slot* SlotFor(Kind k);
  void Open(Kind k, const std::string& placement);
  // The next kind of card in turn, made for now (an item of the registry).
  PromoCard NextCard();

  bool initialized_ = false, initializing_ = false;
  double now_ = 0, initAt_ = 0;
  Callback onInit_;
  bool appOpenAllowed_ = false, bannerAllowed_ = false;
  Slot inter_{AdsFormat::Inter}, reward_{AdsFormat::Reward}, aoa_{AdsFormat::AOA}, banner_{AdsFormat::Banner};
  Kind kind_ = Kind::None;
  double openedAt_ = 0;
  bool rewardPaid_ = false;
  Callback closed_, done_, rewarded_, failed_;
  size_t nextCard_ = 0;
  std::optional<PromoCard> card_, bannerCard_;
  bool bannerWanted_ = false, bannerShowing_ = false, bannerTop_ = true, bannerAdaptive_ = false;
};

// Draws the built-in adapter's cards (with the interface toolkit, over every other screen)
// and its banner. The card's button follows it, the close button (once it shows) and Escape
// or the pad's B close it, a tap elsewhere is a click on the advertisement.
class PromoCardView : public gui::UiOverlay {
 public:
  std::weak_ptr<PromoCardAdapter> adapter;
  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;
  // The card's screen (built on first use), for tests.
  gui::Screen& screen();

 protected:
  void OnCreate() override { order = 1200; }
  void OnFrame() override;

 private:
  void Build();
  void Fill(const PromoCardAdapter::Screen& s);
  gui::Screen* screen_ = nullptr;
  gui::Widget* backdrop_ = nullptr;
  gui::Label* title_ = nullptr;
  gui::Label* line_ = nullptr;
  gui::Label* note_ = nullptr;
  gui::Label* wait_ = nullptr;
  gui::Button* follow_ = nullptr;
  gui::Button* close_ = nullptr;
  PromoPicture* picture_ = nullptr;
  const PromoCard* shown_ = nullptr;
};

}  // namespace rb
