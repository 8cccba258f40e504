#include "services/PromoCardAdapter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Log.h"
#include "core/Resources.h"
#include "services/OverlayWidgets.h"

namespace rb {

PromoFill ParsePromoFill(std::string_view text) {
  std::string t(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t.empty() || t == "fill") return PromoFill::Fill;
  if (t == "nofill" || t == "no-fill" || t == "no_fill") return PromoFill::NoFill;
  if (t == "fail") return PromoFill::Fail;
  log::Warn("RAGBRAWL_ADS=\"{}\" is not fill, nofill or fail; using fill", text);
  return PromoFill::Fill;
}

std::vector<PromoCard> LoadPromoCards() {
  std::vector<PromoCard> out;
  auto j = resources::LoadJson("services/promotion_cards");
  if (j && j->is_object() && j->contains("cards") && (*j)["cards"].is_array()) {
    for (const auto& e : (*j)["cards"]) {
      if (!e.is_object() || !e.contains("title") || !e["title"].is_string()) continue;
      PromoCard c;
      c.title = e["title"].get<std::string>();
      c.text = e.value("text", "");
      Color col;
      if (e.contains("color") && e["color"].is_string() && Color::FromHex(e["color"].get<std::string>().c_str(), col)) c.color = col;
      if (e.contains("accent") && e["accent"].is_string() && Color::FromHex(e["accent"].get<std::string>().c_str(), col)) c.accent = col;
      out.push_back(std::move(c));
    }
  }
  if (out.empty()) out.push_back({"Ragbrawl", "Jump back into the fight!"});
  return out;
}

PromoCardAdapter::PromoCardAdapter(PromoFill f) : fill(f) {}

void PromoCardAdapter::Report(AdsFormat f, AdsStage s, const std::string& placement, const std::string& error) {
  if (!report) return;
  if (auto e = MakeAdsEvent(network, f, s)) report(*e, placement, error);
}

void PromoCardAdapter::Initialize(Callback onInitialized) {
  if (initialized_ || initializing_) return;
  initializing_ = true;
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
  if (!initialized_ || s.loaded || s.loading) return;
  s.loading = true;
  s.readyAt = now_ + loadSeconds;
  Report(s.format, AdsStage::Load, "");
}

void PromoCardAdapter::FinishLoad(Slot& s) {
  s.loading = false;
  if (fill == PromoFill::NoFill) {
    Report(s.format, AdsStage::LoadFail, "", "No fill");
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

const PromoCard* PromoCardAdapter::CardAt(size_t i) const { return cards.empty() ? nullptr : &cards[i % cards.size()]; }

void PromoCardAdapter::Open(Kind k, const std::string& placement) {
  Slot& s = *SlotFor(k);
  s.loaded = false;
  s.placement = placement;
  Report(s.format, AdsStage::Show, placement);
  if (fill == PromoFill::Fail) {
    Report(s.format, AdsStage::ShowFail, placement, "Failed to open");
    StartLoad(s);
    Callback f = k == Kind::Rewarded ? std::move(failed_) : std::move(closed_);
    closed_ = done_ = rewarded_ = failed_ = nullptr;
    if (f) f();
    return;
  }
  kind_ = k;
  openedAt_ = now_;
  rewardPaid_ = false;
  card_ = CardAt(nextCard_++);
  if (setSkipAppOpen) setSkipAppOpen(true);
  Report(s.format, AdsStage::Showed, placement);
  Report(s.format, AdsStage::Impression, placement);
}

void PromoCardAdapter::ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone, bool) {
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
  kind_ = Kind::None;
  card_ = nullptr;
  if (setSkipAppOpen) setSkipAppOpen(false);
  Callback closed = std::move(closed_), done = std::move(done_), failed = std::move(failed_);
  closed_ = done_ = rewarded_ = failed_ = nullptr;
  StartLoad(*SlotFor(k));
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

void PromoCardAdapter::ShowBanner(bool isTop, bool adaptive) {
  bannerWanted_ = true;
  bannerTop_ = isTop;
  bannerAdaptive_ = adaptive;
  if (!banner_.loaded) {
    StartLoad(banner_);  // shown as soon as it has loaded
    return;
  }
  if (!bannerShowing_) {
    Report(AdsFormat::Banner, AdsStage::Show, "banner");
    Report(AdsFormat::Banner, AdsStage::Showed, "banner");
    Report(AdsFormat::Banner, AdsStage::Impression, "banner");
  }
  bannerShowing_ = true;
  if (onBannerState) onBannerState(true, static_cast<int>(bannerHeightPx));
}

void PromoCardAdapter::HideBanner() {
  bannerWanted_ = false;
  if (!bannerShowing_) return;
  bannerShowing_ = false;
  if (onBannerState) onBannerState(false, 0);
}

void PromoCardAdapter::Update(double realTime) {
  now_ = realTime;
  if (initializing_ && now_ >= initAt_) {
    initializing_ = false;
    initialized_ = true;
    Callback cb = std::move(onInit_);
    if (cb) cb();
  }
  for (Slot* s : {&inter_, &reward_, &aoa_, &banner_}) {
    if (s->loading && now_ >= s->readyAt) FinishLoad(*s);
  }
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
  s.card = card_;
  const double open = now_ - openedAt_;
  if (kind_ == Kind::Rewarded) {
    s.rewardLeft = static_cast<float>(std::max(0.0, rewardSeconds - open));
    s.rewardPaid = rewardPaid_;
    s.canClose = true;  // closing early forfeits the reward
  } else if (kind_ != Kind::None) {
    s.canClose = open >= closeSeconds;
  }
  s.banner = bannerShowing_;
  s.bannerTop = bannerTop_;
  s.bannerAdaptive = bannerAdaptive_;
  s.bannerCard = CardAt(0);
  return s;
}

// ---- the view ----

RectF PromoCardView::CloseButton(Vec2 screen) { return {screen.x - 92, 24, 68, 68}; }

void PromoCardView::OnFrame() {
  auto a = adapter.lock();
  if (!a) return;
  const PromoCardAdapter::Screen s = a->Current();
  if (s.kind == PromoCardAdapter::Kind::None) return;
  const Vec2 screen = overlay::ScreenSize();
  if (s.canClose && overlay::Tapped(CloseButton(screen))) a->Close();
  else if (overlay::AnyTap()) a->Click();
}

void PromoCardView::DrawOverlay(Canvas& c, float w, float h) {
  auto a = adapter.lock();
  if (!a) return;
  const PromoCardAdapter::Screen s = a->Current();
  if (s.banner && s.bannerCard) {
    const float bw = s.bannerAdaptive ? w : std::min(w, 320.0f * (w / 1280.0f) * 2.0f);
    const float bh = a->bannerHeightPx;
    const RectF r{(w - bw) * 0.5f, s.bannerTop ? 0 : h - bh, bw, bh};
    c.FillRect(r, s.bannerCard->color);
    TextStyle t;
    t.size = 22;
    t.bold = true;
    t.h = Align::Center;
    t.v = Align::Middle;
    t.color = s.bannerCard->accent;
    c.Text(s.bannerCard->title, r.Center(), t);
  }
  if (s.kind == PromoCardAdapter::Kind::None || !s.card) return;
  c.FillRect({0, 0, w, h}, s.card->color);
  c.FillCircle({w * 0.78f, h * 0.35f}, h * 0.28f, s.card->accent.WithAlpha(0.25f));
  TextStyle title;
  title.size = 64;
  title.bold = true;
  title.h = Align::Center;
  title.color = s.card->accent;
  c.Text(s.card->title, {w * 0.5f, h * 0.32f}, title);
  TextStyle body;
  body.size = 30;
  body.h = Align::Center;
  c.Text(s.card->text, {w * 0.5f, h * 0.32f + 96}, body);
  TextStyle small;
  small.size = 24;
  small.h = Align::Center;
  small.color = Color::White().WithAlpha(0.8f);
  if (s.kind == PromoCardAdapter::Kind::Rewarded) {
    const std::string line = s.rewardPaid ? "Reward earned!"
                                          : "Reward in " + std::to_string(static_cast<int>(std::ceil(s.rewardLeft))) + " s";
    c.Text(line, {w * 0.5f, h * 0.8f}, small);
  } else if (!s.canClose) {
    c.Text("Ad", {w * 0.5f, h * 0.8f}, small);
  }
  if (s.canClose) {
    const RectF b = CloseButton({w, h});
    c.FillCircle(b.Center(), b.w * 0.5f, Color(0, 0, 0, 0.5f));
    c.Line({b.x + 22, b.y + 22}, {b.Right() - 22, b.Bottom() - 22}, 5, Color::White());
    c.Line({b.Right() - 22, b.y + 22}, {b.x + 22, b.Bottom() - 22}, 5, Color::White());
  }
}

}  // namespace rb
