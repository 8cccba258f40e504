/*
 * Plays an ad network on the clock passed to Update(); start-up, loads and rewards finish only
 * inside that call. Initialize() sets a deadline, and once it has passed Prepare() can start
 * loads, with one Slot per format going from loading to loaded to spent. Open() spends the slot of
 * a full-screen card, and Close() starts its next load before it runs the callbacks. Only one
 * full-screen card is open at a time, so a single set of stored callbacks serves all three kinds,
 * while the banner runs beside them.
 */
#include "services/PromoCardAdapter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Log.h"
#include "core/Random.h"

namespace rb {

PromoFill ParsePromoFill(std::string_view text) {
  std::string t(text);
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t.empty() || t == "fill") return PromoFill::Fill;
  if (t == "nofill" || t == "no-fill" || t == "no_fill") return PromoFill::NoFill;
  if (t == "fail") return PromoFill::Fail;
  log::Warn("RAGBRAWL_ADS=\"{}\" is not fill, nofill or fail; using fill", text);
  return PromoFill::Fill;
}

PromoCardAdapter::PromoCardAdapter(PromoFill f) : fill(f) {}

void PromoCardAdapter::Report(AdsFormat f, AdsStage s, const std::string& placement, const std::string& error) {
  if (!report) return;
  if (auto e = MakeAdsEvent(network, f, s)) report(*e, placement, error);
}

void PromoCardAdapter::Initialize(Callback onInitialized) {
  // A repeated call is ignored whole, its callback included.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  // Deadlines build on now_, the time of the last Update(), not on a clock read here.
  initAt_ = now_ + initSeconds;
  onInit_ = std::move(onInitialized);
  if (cards.empty()) cards = LoadPromoCards();
}

void PromoCardAdapter::Prepare(bool appOpenAllowed, bool bannerAllowed) {
  appOpenAllowed_ = appOpenAllowed;
  bannerAllowed_ = bannerAllowed;
  StartLoad(inter_);
  StartLoad(reward_);
  if (appOpenAllowed_) StartLoad(aoa_);
  if (bannerAllowed_) StartLoad(banner_);
}

void PromoCardAdapter::StartLoad(Slot& s) {
  // A request made before initialisation is dropped, not queued, so Prepare() has to come from the
  // initialised callback or later.
  if (!initialized_ || s.loaded || s.loading) return;
  s.loading = true;
  s.readyAt = now_ + loadSeconds;
  Report(s.format, AdsStage::Load, "");
}

void PromoCardAdapter::FinishLoad(Slot& s) {
  s.loading = false;
  if (fill == PromoFill::NoFill) {
    Report(s.format, AdsStage::LoadFail, "", "No fill");
    // Staying in the loading state makes Update() come back here at readyAt and keeps StartLoad()
    // out meanwhile. With the default times, a load begun at 0.5 fails at 1.5 and is tried again
    // at 11.5, without a second Load event.
    s.loading = true;  // tried again later
    s.readyAt = now_ + retrySeconds;
    return;
  }
  s.loaded = true;
  Report(s.format, AdsStage::Loaded, "");
  if (&s == &banner_ && bannerWanted_) ShowBanner(bannerTop_, bannerAdaptive_);
}

PromoCardAdapter::Slot* PromoCardAdapter::SlotFor(Kind k) {
  switch (k) {
    case Kind::Interstitial: return &inter_;
    case Kind::Rewarded: return &reward_;
    case Kind::AppOpen: return &aoa_;
    default: return nullptr;
  }
}

PromoCard PromoCardAdapter::NextCard() {
  // The draw is the cosmetic one: which item an advertisement shows never changes a match.
  auto pick = [](int n) { return Random::Cosmetic().Range(0, n); };
  for (size_t tries = 0; tries < cards.size(); ++tries) {
    // The turn moves on even when a template yields no card, and each is tried at most once per
    // call. With three cards and nextCard_ at 4 the order is 1, 2, 0. The banner draws from the
    // same turn.
    const PromoCard& templ = cards[nextCard_++ % cards.size()];
    if (std::optional<PromoCard> c = MakePromoCard(templ, pick)) return *c;
  }
  return {"Ragbrawl", "Jump back into the fight!"};
}

void PromoCardAdapter::Open(Kind k, const std::string& placement) {
  // `k` must not be None, for which SlotFor() returns null.
  Slot& s = *SlotFor(k);
  // Spent before the outcome is known, so a card that fails to open needs a new load too.
  s.loaded = false;
  s.placement = placement;
  Report(s.format, AdsStage::Show, placement);
  if (fill == PromoFill::Fail) {
    Report(s.format, AdsStage::ShowFail, placement, "Failed to open");
    StartLoad(s);
    // Moved out and the members cleared before the call, because the callback may request another
    // card and store its own. Here `done_` is dropped without running.
    Callback f = k == Kind::Rewarded ? std::move(failed_) : std::move(closed_);
    closed_ = done_ = rewarded_ = failed_ = nullptr;
    if (f) f();
    return;
  }
  kind_ = k;
  openedAt_ = now_;
  rewardPaid_ = false;
  card_ = NextCard();
  if (setSkipAppOpen) setSkipAppOpen(true);
  Report(s.format, AdsStage::Showed, placement);
  Report(s.format, AdsStage::Impression, placement);
}

void PromoCardAdapter::ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone, bool) {
  // Also false while another card is open. The refused caller is answered at once through its own
  // callback, and the stored ones of the open card stay untouched.
  if (!IsInterstitialAvailable()) {
    Report(AdsFormat::Inter, AdsStage::ShowFail, placement, "not loaded");
    if (onClosed) onClosed();
    return;
  }
  closed_ = std::move(onClosed);
  done_ = std::move(onDone);
  Open(Kind::Interstitial, placement);
}

void PromoCardAdapter::ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed) {
  if (!IsRewardedAvailable()) {
    Report(AdsFormat::Reward, AdsStage::ShowFail, placement, "not loaded");
    if (onFailed) onFailed();
    return;
  }
  rewarded_ = std::move(onRewarded);
  failed_ = std::move(onFailed);
  Open(Kind::Rewarded, placement);
}

void PromoCardAdapter::ShowAppOpen(const std::string& placement, Callback onClosed) {
  if (!IsAppOpenAvailable()) {
    if (onClosed) onClosed();
    return;
  }
  closed_ = std::move(onClosed);
  Open(Kind::AppOpen, placement);
}

void PromoCardAdapter::Close() {
  if (!Showing()) return;
  const Screen s = Current();
  if (!s.canClose) return;
  const Kind k = kind_;
  // The card counts as gone before any callback runs, so a callback can already open the next one.
  kind_ = Kind::None;
  card_.reset();
  if (setSkipAppOpen) setSkipAppOpen(false);
  Callback closed = std::move(closed_), done = std::move(done_), failed = std::move(failed_);
  closed_ = done_ = rewarded_ = failed_ = nullptr;
  StartLoad(*SlotFor(k));
  // A paid card has by now run its rewarded callback from Update(), so its caller gets both: the
  // reward first, then this one on closing.
  if (k == Kind::Rewarded) {
    if (failed) failed();  // the gateway's callers hear of every close
    return;
  }
  if (done) done();
  if (closed) closed();
}

void PromoCardAdapter::Click() {
  if (!Showing()) return;
  Report(SlotFor(kind_)->format, AdsStage::Click, SlotFor(kind_)->placement);
}

bool PromoCardAdapter::CanFollow() const {
  if (!Showing()) return false;
  const Screen s = Current();
  // A rewarded card may be closed from the start, so canClose would let the button throw the
  // reward away.
  return kind_ == Kind::Rewarded ? s.rewardPaid : s.canClose;
}

void PromoCardAdapter::Follow() {
  if (!Showing()) return;
  Click();
  if (!CanFollow() || !card_) return;
  // Copied because Close() empties card_, and its callbacks may put another card there.
  const PromoCard card = *card_;
  Close();
  if (promo::openTarget) promo::openTarget(card);
}

void PromoCardAdapter::ShowBanner(bool isTop, bool adaptive) {
  bannerWanted_ = true;
  bannerTop_ = isTop;
  bannerAdaptive_ = adaptive;
  if (!banner_.loaded) {
    StartLoad(banner_);  // shown as soon as it has loaded
    return;
  }
  // The events and a new card come once per appearance; a repeated call while showing only updates
  // the position and announces the state again.
  if (!bannerShowing_) {
    bannerCard_ = NextCard();
    Report(AdsFormat::Banner, AdsStage::Show, "banner");
    Report(AdsFormat::Banner, AdsStage::Showed, "banner");
    Report(AdsFormat::Banner, AdsStage::Impression, "banner");
  }
  bannerShowing_ = true;
  if (onBannerState) onBannerState(true, static_cast<int>(bannerHeightPx));
}

void PromoCardAdapter::HideBanner() {
  bannerWanted_ = false;
  // The slot stays loaded, so the next ShowBanner() appears without a wait.
  if (!bannerShowing_) return;
  bannerShowing_ = false;
  if (onBannerState) onBannerState(false, 0);
}

void PromoCardAdapter::Update(double realTime) {
  now_ = realTime;
  if (initializing_ && now_ >= initAt_) {
    initializing_ = false;
    // Set before the callback, since a Prepare() made from it would otherwise load nothing.
    initialized_ = true;
    Callback cb = std::move(onInit_);
    if (cb) cb();
  }
  for (Slot* s : {&inter_, &reward_, &aoa_, &banner_}) {
    if (s->loading && now_ >= s->readyAt) FinishLoad(*s);
  }
  // Paid once per card, and ahead of the automatic close below, so an unattended card can pay and
  // close in one update.
  if (kind_ == Kind::Rewarded && !rewardPaid_ && now_ - openedAt_ >= rewardSeconds) {
    rewardPaid_ = true;
    Callback r = std::move(rewarded_);
    rewarded_ = nullptr;
    if (r) r();
  }
  // Nobody taps in a headless run: close as soon as allowed (a rewarded card once it paid).
  if (Showing() && autoClose && Current().canClose && (kind_ != Kind::Rewarded || rewardPaid_)) Close();
}

PromoCardAdapter::Screen PromoCardAdapter::Current() const {
  Screen s;
  s.kind = kind_;
  // Points into the adapter and holds only until the card closes, so take a new Screen each frame.
  s.card = card_ ? &*card_ : nullptr;
  const double open = now_ - openedAt_;
  if (kind_ != Kind::None) s.openFor = open;
  if (kind_ == Kind::Rewarded) {
    // Opened 2 s ago with 5 s to run leaves 3; past the end it stays at 0.
    s.rewardLeft = static_cast<float>(std::max(0.0, rewardSeconds - open));
    s.rewardPaid = rewardPaid_;
    s.canClose = true;  // closing early forfeits the reward
  } else if (kind_ != Kind::None) {
    s.canClose = open >= closeSeconds;
  }
  s.banner = bannerShowing_;
  s.bannerTop = bannerTop_;
  s.bannerAdaptive = bannerAdaptive_;
  s.bannerCard = bannerCard_ ? &*bannerCard_ : nullptr;
  return s;
}

}  // namespace rb
