/*
 * A change in the profile only sets a flag, and the next Update reads the value and starts the
 * count, so several changes between two updates give one count. The constructor adds the counter
 * to a shared list and the destructor takes it out, which lets the static NotEnough find the coin
 * counters. The shake is a timer that PlayNotEnough fills and Update runs down, and both the
 * offset and the number's colour are worked out from it.
 */
#include "ui/CoinCounter.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "progression/UserData.h"

namespace rb {

namespace {
// Every counter alive, for NotEnough(); the interface runs on one thread.
std::vector<CoinCounter*>& Live() {
  static std::vector<CoinCounter*> all;
  return all;
}
}  // namespace

CoinCounter::CoinCounter(std::string n, Kind k) : gui::Panel(std::move(n)), kind(k) {
  const gui::Theme& t = gui::CurrentTheme();
  radius = 22;
  icon_ = &Add<gui::Icon>("icon", k == Kind::Coin ? "icon-coin" : "icon-exp");
  number_ = &Add<gui::Counter>("value");
  number_->size = 30;
  number_->h = Align::Right;
  number_->format = [](int64_t v) { return NumberExtension::ToDotNumber(v); };
  numberColor_ = k == Kind::Coin ? t.coin : t.exp;
  number_->color = numberColor_;
  changed_ = EventSubscription<>(k == Kind::Coin ? UserData::onCoinChange : UserData::onExpChange, [this] { dirty_ = true; });
  Live().push_back(this);
  // The first value is shown at once, without counting up from zero.
  Refresh(false);
}

CoinCounter::~CoinCounter() { std::erase(Live(), this); }

int64_t CoinCounter::ValueOf(Kind k) { return k == Kind::Coin ? UserData::Coin() : UserData::PlayerExp(); }

void CoinCounter::Refresh(bool animate) {
  dirty_ = false;
  const int64_t v = ValueOf(kind);
  if (v != number_->value()) number_->SetValue(v, animate);
}

void CoinCounter::PlaceChildren() {
  // The icon on the left of the card, the number right-aligned in the rest.
  const float h = rect().h / std::max(pixelScale(), 1e-3f);
  // A card 50 high gets an icon of 34; from 60 up the icon stays at 44.
  const float iconSize = std::min(h - 16, 44.0f);
  icon_->layout = gui::Layout::At(0, 0.5f, {iconSize, iconSize}, {12, 0});
  number_->layout = gui::Layout::Fill();
  number_->layout.size = {-(iconSize + 36), 0};
  number_->layout.pos = {(iconSize + 12) * 0.5f - 6, 0};
}

void CoinCounter::PlayNotEnough() { shakeLeft_ = kNotEnoughSeconds; }

int CoinCounter::NotEnough() {
  int played = 0;
  for (CoinCounter* c : Live()) {
    if (c->kind != Kind::Coin || !c->ShownInTree()) continue;
    c->PlayNotEnough();
    ++played;
  }
  return played;
}

void CoinCounter::Update(float dt) {
  if (dirty_) Refresh(true);
  if (shakeLeft_ <= 0) return;
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  // Three swings sideways that die away, and a red flash fading back to the counter's colour.
  const float t = 1 - shakeLeft_ / kNotEnoughSeconds;  // 0 .. 1
  // At t = 0.25 the sine is at -1 and the reach is down to three quarters, so the offset is 12 *
  // 0.75 * -1 = -9. The last step sets exactly 0.
  offset.x = shakeLeft_ > 0 ? kShakeReach * (1 - t) * std::sin(t * kShakes * 2 * kPi) : 0;
  const Color red = gui::CurrentTheme().danger;
  // Squaring t holds the red longer: halfway through, the colour is only a quarter of the way
  // back.
  number_->color = shakeLeft_ > 0 ? Color::Lerp(red, numberColor_, t * t) : numberColor_;
}

}  // namespace rb
