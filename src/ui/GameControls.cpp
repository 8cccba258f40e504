/*
 * Turns fingers and the mouse into presses of named controls, and draws the buttons, the stick or
 * the small HUD in their place. Each frame OnFrame gathers the controls that pointers hold now,
 * compares them with those held the frame before, and sends the releases and presses to Input
 * under one source number. DrawOverlay records the screen size that OnFrame tests pointers
 * against, so both work from the same layout. The button shapes are kept in cached layers that are
 * redrawn when a hash of their look changes, while the changing texts go on top every frame.
 */
#include "ui/GameControls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Services.h"
#include "stickman/InputController.h"
#include "ui/ControlsHud.h"
#include "ui/PauseUI.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace rb {

namespace {

constexpr Color kFill = Color(1, 1, 1, 0.16f);
constexpr Color kFillHeld = Color(1, 1, 1, 0.34f);
constexpr Color kRing = Color(1, 1, 1, 0.5f);
constexpr Color kIcon = Color(1, 1, 1, 0.9f);
constexpr float kChargesWidth = 36;  // px at 720 p: "x3" beside a power-up button

}  // namespace

// Offsets are multiplied by the scale s and measured from the bottom edge, and from the right edge
// for attack, jump and throw, so each group stays in its corner at any aspect ratio. With s = 1
// and h = 720 the power-ups sit at y = 282, 370 and 458.
std::vector<GameControls::Button> GameControls::Layout(float w, float h, bool withStick) {
  const float s = ui::Scale(h);
  std::vector<Button> b;
  if (!withStick) {
    b.push_back({controls::kLeft, Icon::Left, {120 * s, h - 110 * s}, 62 * s});
    b.push_back({controls::kRight, Icon::Right, {272 * s, h - 110 * s}, 62 * s});
  }
  b.push_back({controls::kAttack, Icon::Attack, {w - 135 * s, h - 135 * s}, 82 * s});
  b.push_back({controls::kJump, Icon::Jump, {w - 305 * s, h - 92 * s}, 58 * s});
  b.push_back({controls::kThrow, Icon::Throw, {w - 118 * s, h - 305 * s}, 46 * s});
  // From the top down, as their keys 1, 2, 3 go.
  const Icon powerIcons[3] = {Icon::Heal, Icon::Shield, Icon::Freeze};
  for (int i = 0; i < 3; ++i) {
    b.push_back({controls::kPowerUp[i], powerIcons[i], {76 * s, h - 438 * s + static_cast<float>(i) * 88 * s}, 36 * s});
  }
  return b;
}

// Each side keeps the largest reach of its buttons plus the gap. With s = 1 attack gives right =
// 135 + 82 + 12 = 229, the arrows give bottom = 110 + 62 + 12 = 184, and the power-ups give left =
// 76 + 36 + 36 + 12 = 160. It reads the full layout, so hiding single buttons does not change the
// room.
ScreenRoom GameControls::Room(float w, float h, bool withStick, bool buttonsShown) {
  const float s = ui::Scale(h), gap = 12 * s;
  ScreenRoom room;
  if (!buttonsShown) {
    room.bottom = controlshud::Height(s) + gap;
    return room;
  }
  for (const Button& b : Layout(w, h, withStick)) {
    const std::string_view c = b.control;
    if (c == controls::kAttack || c == controls::kThrow) {
      room.right = std::max(room.right, w - (b.center.x - b.radius) + gap);
    } else if (c == controls::kLeft || c == controls::kRight || c == controls::kJump) {
      room.bottom = std::max(room.bottom, h - (b.center.y - b.radius) + gap);
    } else {
      // The power-ups' charges are written beside them.
      room.left = std::max(room.left, b.center.x + b.radius + kChargesWidth * s + gap);
    }
  }
  if (withStick) {
    const UIGamePad stick;
    room.bottom = std::max(room.bottom, h - (stick.CenterOnScreen({w, h}).y - UIGamePad::kRingRadius * s) + gap);
  }
  return room;
}

InputDevice GameControls::LabelDevice() {
  Input* in = Services::Get().input;
  if (!in) return InputDevice::None;
  const InputDevice d = in->LastDevice();
  if (d == InputDevice::Gamepad || d == InputDevice::Keyboard) return d;
  return in->HasTouchScreen() ? InputDevice::None : InputDevice::Keyboard;
}

std::string GameControls::KeyLabel(const char* control, InputDevice device) {
  Input* in = Services::Get().input;
  if (!in || !control) return "";
  const ControlId id = in->Find(control);
  // The first of them: the one the controls screen lists first.
  if (device == InputDevice::Keyboard) {
    const std::vector<Key> keys = in->KeysOf(id);
    if (!keys.empty()) return std::string(KeyName(keys.front()));
  } else if (device == InputDevice::Gamepad) {
    const std::vector<PadButton> buttons = in->PadButtonsOf(id);
    if (!buttons.empty()) return std::string(PadButtonName(buttons.front()));
  }
  return "";
}

void GameControls::FollowDevice(const std::vector<Button>& layout, bool withStick) {
  Input* in = Services::Get().input;
  if (!in) return;
  const InputDevice d = in->LastDevice();
  // Only a change of device hides the buttons. A keyboard that merely remains the last device does
  // not hide them again after a pointer has brought them back.
  if (d != seenDevice_) {
    seenDevice_ = d;
    if (d == InputDevice::Keyboard || d == InputDevice::Gamepad) buttonsShown_ = false;
  }
  if (buttonsShown_) return;
  for (const Pointer& p : in->Pointers()) {
    if (!p.pressed) continue;  // lifted again already, a quick click still counts
    const bool onAButton = HitTest(layout, p.pos) || (withStick && stick.Covers(p.pos, screen_));
    // A finger brings the buttons back wherever it lands, but the mouse has to press on a button
    // or the stick, since a click elsewhere is an attack.
    if (p.id != Input::kMouseId || onAButton) buttonsShown_ = true;
  }
}

bool GameControls::ParseMoveStyle(std::string_view text, MoveStyle& out) {
  if (text == "stick") out = MoveStyle::Stick;
  else if (text == "arrows") out = MoveStyle::Arrows;
  else if (text == "auto") out = MoveStyle::Auto;
  else return false;
  return true;
}

bool GameControls::UsesStick() const {
  if (moveStyle != MoveStyle::Auto) return moveStyle == MoveStyle::Stick;
  Input* in = Services::Get().input;
  return in && in->HasTouchScreen();
}

// The nearest centre wins where the widened circles overlap, and the earlier button on a tie. A
// radius of 62 accepts points up to 74.4 away. The result points into the given vector, so it is
// valid only while that vector lives unchanged.
const GameControls::Button* GameControls::HitTest(const std::vector<Button>& buttons, Vec2 p) {
  // Fingers are wider than the drawn circle: a little slack around each button.
  const Button* best = nullptr;
  float bestD = 1e9f;
  for (const Button& b : buttons) {
    float d = (p - b.center).Length();
    if (d <= b.radius * 1.2f && d < bestD) {
      bestD = d;
      best = &b;
    }
  }
  return best;
}

// Each name is in hidden_ at most once, so repeating a call changes nothing and one call with
// shown set undoes any number of hides.
void GameControls::SetButtonShown(std::string_view control, bool shown) {
  auto it = std::find(hidden_.begin(), hidden_.end(), control);
  if (shown && it != hidden_.end()) hidden_.erase(it);
  if (!shown && it == hidden_.end()) hidden_.emplace_back(control);
}

bool GameControls::ButtonShown(std::string_view control) const {
  return std::find(hidden_.begin(), hidden_.end(), control) == hidden_.end();
}

// The stick serves both running controls, so it goes only when both are hidden.
bool GameControls::StickShown() const { return ButtonShown(controls::kLeft) || ButtonShown(controls::kRight); }

std::vector<GameControls::Button> GameControls::ShownLayout(float w, float h, bool withStick) const {
  std::vector<Button> b = Layout(w, h, withStick);
  std::erase_if(b, [this](const Button& x) { return !ButtonShown(x.control); });
  return b;
}

std::optional<GameControls::Spot> GameControls::SpotOf(std::string_view control, float w, float h) const {
  if (!ButtonShown(control)) return std::nullopt;
  const bool withStick = UsesStick();
  // With the stick in use the layout has no arrows, so the loop below would find nothing for the
  // running controls.
  if (withStick && (control == controls::kLeft || control == controls::kRight)) {
    const Vec2 half = stick.DrawnHalfSize(ui::Scale(h));
    return Spot{stick.CenterOnScreen({w, h}), std::max(half.x, half.y)};
  }
  for (const Button& b : Layout(w, h, withStick)) {
    if (control == b.control) return Spot{b.center, b.radius};
  }
  return std::nullopt;
}

// Needs an InputController that shows its controls, but a missing UIController counts as being in
// the match. DrawOverlay relies on the first part when it uses the controller without a null
// check.
bool GameControls::visible() const {
  if (PauseUI::GamePaused()) return false;  // the pause card is over them; nothing is pressed
  InputController* ic = InputController::gInstance();
  if (!ic || !ic->IsControlShowing()) return false;
  UIController* ui = UIController::gInstance();
  return !ui || ui->GetCurrentState() == GameUIState::InGame;
}

void GameControls::OnFrame() {
  Input* in = Services::Get().input;
  if (!in) return;
  // Only the buttons on the screen now (the tutorial reveals them one by one).
  const bool withStick = UsesStick() && StickShown();
  std::vector<Button> layout = ShownLayout(screen_.x, screen_.y, UsesStick());
  // Runs before the visibility check, so device changes are followed while the controls are
  // covered too. It also precedes the pointer loop, so the press that brings the buttons back is
  // handled in this same frame.
  FollowDevice(layout, withStick);
  if (!visible()) {
    ReleaseAll();
    return;
  }
  if (!withStick) stick.Reset();
  std::vector<std::string> now;
  // Two fingers on one button, or the stick and a button, give one entry, and a null control is
  // ignored.
  auto hold = [&now](const char* control) {
    if (control && std::find(now.begin(), now.end(), control) == now.end()) now.emplace_back(control);
  };
  bool stickFingerHere = false;
  for (const Pointer& p : in->Pointers()) {
    if (withStick && RouteToStick(p, layout)) {
      stickFingerHere = stickFingerHere || p.id == stick.mTouchID;
      continue;
    }
    if (!p.down) continue;
    const Button* b = HitTest(layout, p.pos);
    // Off every button the mouse attacks, while a finger does nothing.
    hold(b ? b->control : (p.id == Input::kMouseId ? controls::kAttack : nullptr));
  }
  // A finger the input lost without a lift (the window lost focus) lets go of the stick.
  if (stick.mPressed && !stickFingerHere) stick.Reset();
  if (stick.mPressed) {
    // A lean of -0.25 holds left, 0.1 holds neither, and exactly 0.2 is still inside the dead
    // zone.
    const float x = stick.Value().x;
    if (x < -kStickDeadZone) hold(controls::kLeft);
    else if (x > kStickDeadZone) hold(controls::kRight);
  }
  // Only controls that no pointer holds any more are released, so one passed from one finger to
  // another stays down without a break. The presses below are repeated each frame for whatever is
  // still held.
  for (const std::string& c : held_) {
    if (std::find(now.begin(), now.end(), c) == now.end()) in->Release(in->Find(c), kSource);
  }
  for (const std::string& c : now) in->Press(in->Find(c), kSource);
  held_ = std::move(now);
}

bool GameControls::RouteToStick(const Pointer& p, const std::vector<Button>& layout) {
  // Once a pointer holds the stick it stays the stick's until it lifts, even when it slides over a
  // button.
  if (stick.Holds(p.id)) {
    if (p.down) stick.OnDrag(p.id, p.pos, screen_);
    else stick.OnPointerUp(p.id);
    return true;
  }
  if (!stick.Covers(p.pos, screen_)) return false;
  // A button the stick's area reaches over keeps its presses.
  if (HitTest(layout, p.pos)) return false;
  // Only a fresh press takes the stick, so a finger that slides onto it from elsewhere does not
  // start running.
  if (p.pressed && p.down) stick.OnPointerDown(p.id, p.pos, screen_);
  return true;  // another finger resting on the stick does nothing, not even the mouse's attack
}

// Without this, controls held at the moment of disabling would stay pressed in Input, since it is
// OnFrame that normally lets them go.
void GameControls::OnDisable() {
  ReleaseAll();
  ScreenOverlay::OnDisable();
}

// May be called every frame while the controls are covered: after the first call the list is empty
// and nothing more is released.
void GameControls::ReleaseAll() {
  Input* in = Services::Get().input;
  if (in) {
    for (const std::string& c : held_) in->Release(in->Find(c), kSource);
  }
  held_.clear();
  stick.Reset();
}

namespace {

struct Look {
  bool held = false;
  float alpha = 1;
  std::string count;  // charges of a power-up button
};

Look LookOf(const GameControls::Button& b) {
  Look l;
  Input* in = Services::Get().input;
  // Asks Input rather than held_, so a control pressed by key or pad lights its button as well.
  l.held = in && in->Held(in->Find(b.control));
  InputController* ic = InputController::gInstance();
  for (int i = 0; i < 3; ++i) {
    // Compares pointers, not text. This works because Layout copies these same pointers into the
    // buttons.
    if (b.control != controls::kPowerUp[i]) continue;
    ButtonUsePowerUpUI* pu = ic ? ic->PowerUpButton(i) : nullptr;
    l.count = pu ? pu->lblAmount : "";
    // A power-up with no button, no link or no charges left is dimmed, to 0.16 * 0.4 = 0.064 for
    // the resting fill's alpha.
    if (!pu || !pu->linkPowerUp || pu->linkPowerUp->Amount() <= 0) l.alpha = 0.4f;
  }
  return l;
}

void DrawButton(Canvas& c, const GameControls::Button& b, const Look& look, Vec2 at, float s) {
  Color fill = look.held ? kFillHeld : kFill;
  fill.a *= look.alpha;
  Color ring = kRing;
  ring.a *= look.alpha;
  c.FillCircle(at, b.radius, fill);
  c.Ring(at, b.radius, 3 * s, ring);
  DrawControlIcon(c, b.icon, at, b.radius, look.alpha);
}

}  // namespace

// Reuses the cluster's layer while canvas, layer and size still match, and redraws it only for a
// new key. The draw callback gets the point to subtract from screen positions: the area's corner
// inside a layer, zero when drawing straight to the screen.
template <typename DrawFn>
void GameControls::DrawCached(Canvas& c, Cluster& cluster, uint64_t key, DrawFn draw) {
  const int lw = static_cast<int>(cluster.area.w), lh = static_cast<int>(cluster.area.h);
  const bool kept = canvas_ == &c && c.IsLayer(cluster.layer) && cluster.layerW == lw && cluster.layerH == lh;
  if (!kept || key != cluster.key) {
    if (!kept) {
      // A layer id means something only to the canvas that made it, so it is destroyed only on
      // that canvas.
      if (canvas_ == &c && c.IsLayer(cluster.layer)) c.DestroyLayer(cluster.layer);
      cluster.layer = c.CreateLayer(lw, lh, false);
      cluster.layerW = lw;
      cluster.layerH = lh;
    }
    if (!cluster.layer || !c.BeginLayer(cluster.layer)) {
      // No layer to be had: draw straight onto the screen.
      cluster.layer = 0;
      draw(Vec2{});
      return;
    }
    draw(Vec2(cluster.area.x, cluster.area.y));
    c.EndLayer();
    // Stored only after the layer has been drawn, so a failed attempt is tried again next frame.
    cluster.key = key;
  }
  c.DrawLayer(cluster.layer, cluster.area);
}

namespace {

// Hashes what a picture shows; the order of the values counts. Floats are rounded to hundredths,
// so 0.251 and 0.254 both mix in 25 and such a small move causes no redraw.
struct LookKey {
  uint64_t value = 1469598103934665603ull;
  void Mix(uint64_t v) { value = (value ^ v) * 1099511628211ull; }
  void Mix(float v) { Mix(static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 100)))); }
};

}  // namespace

void GameControls::DrawOverlay(Canvas& c, float w, float h) {
  if (screen_.x != w || screen_.y != h || canvas_ != &c) {
    for (Cluster& cl : clusters_) {
      if (canvas_ == &c && c.IsLayer(cl.layer)) c.DestroyLayer(cl.layer);
      cl = Cluster{};
    }
  }
  // Set before the early return, so OnFrame has the current size even while nothing is drawn.
  screen_ = {w, h};
  if (!visible()) return;
  InputController* ic = InputController::gInstance();
  const float s = ui::Scale(h);
  const bool withStick = UsesStick() && StickShown();
  const std::vector<Button> layout = ShownLayout(w, h, UsesStick());
  const InputDevice keys = LabelDevice();
  if (!buttonsShown_) {
    std::array<controlshud::PowerUpChip, 3> chips;
    for (const Button& b : layout) {
      for (int i = 0; i < 3; ++i) {
        if (b.control != controls::kPowerUp[i]) continue;
        const Look look = LookOf(b);
        // Slots go by power-up number, so a hidden button leaves its own chip at the default and
        // does not shift the others.
        chips[i] = {b.icon, KeyLabel(b.control, keys), look.count, look.alpha};
      }
    }
    controlshud::Draw(c, w, h, chips, ic ? ic->AmmoText() : "");
    return;
  }
  // Two pictures of buttons, those on the left half of the screen and those on the right,
  // and one of the stick.
  std::array<std::vector<Button>, 2> sides;
  for (const Button& b : layout) sides[b.center.x < w * 0.5f ? 0 : 1].push_back(b);
  for (int side = 0; side < 2; ++side) {
    if (sides[side].empty()) continue;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    LookKey key;
    std::vector<Look> looks;
    for (const Button& b : sides[side]) {
      x0 = std::min(x0, b.center.x - b.radius - 4);
      y0 = std::min(y0, b.center.y - b.radius - 4);
      x1 = std::max(x1, b.center.x + b.radius + 4);
      y1 = std::max(y1, b.center.y + b.radius + 4);
      looks.push_back(LookOf(b));
      key.Mix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(b.control)));  // which buttons are shown
      // The explicit uint64_t picks the integer overload; a plain unsigned value would be
      // ambiguous between the two Mix functions. The charge count is left out of the key because
      // its text is drawn outside the layer.
      key.Mix(uint64_t{looks.back().held ? 2u : 1u});
      key.Mix(looks.back().alpha);
    }
    Cluster& cl = clusters_[side];
    // Whole pixels, so the integer layer size in DrawCached equals the area's size.
    cl.area = {std::floor(x0), std::floor(y0), std::ceil(x1 - x0), std::ceil(y1 - y0)};
    DrawCached(c, cl, key.value, [&](Vec2 origin) {
      for (size_t i = 0; i < looks.size(); ++i) {
        DrawButton(c, sides[side][i], looks[i], sides[side][i].center - origin, s);
      }
    });
  }
  if (withStick) {
    const Vec2 at = stick.CenterOnScreen(screen_);
    const Vec2 half = stick.DrawnHalfSize(s);
    Cluster& cl = clusters_[2];
    cl.area = {std::floor(at.x - half.x), std::floor(at.y - half.y), std::ceil(half.x * 2), std::ceil(half.y * 2)};
    LookKey key;
    key.Mix(uint64_t{stick.mPressed ? 2u : 1u});
    key.Mix(stick.RawValue().x);
    key.Mix(stick.RawValue().y);
    for (const UISprite* spr : {&stick.sprLeft, &stick.sprRight}) {
      key.Mix(spr->color.a);
      key.Mix(spr->scale);
    }
    DrawCached(c, cl, key.value, [&](Vec2 origin) { stick.Draw(c, at - origin, s); });
  }
  // Set after the clusters are drawn, because DrawCached compares it with c to tell whether the
  // old layers belong to this canvas.
  canvas_ = &c;
  // The live texts on top: ammunition and charges.
  for (const Button& b : layout) {
    if (b.icon == Icon::Attack) {
      // ic is not null here, since visible() has returned true.
      ui::Label(c, ic->AmmoText(), {b.center.x, b.center.y + b.radius * 0.55f}, 24, s, kIcon);
    }
    Look look = LookOf(b);
    // Without a count neither the number nor the key cap is drawn, which also skips the buttons
    // that are not power-ups.
    if (!look.count.empty()) {
      ui::Label(c, look.count, {b.center.x + b.radius * 1.05f, b.center.y + b.radius * 0.6f}, 20, s, kIcon, Align::Left);
      // A power-up's key on its rim, for the player who may press it there instead.
      controlshud::DrawKeyCap(c, KeyLabel(b.control, keys), {b.center.x + b.radius * 0.8f, b.center.y - b.radius * 0.8f},
                              s, look.alpha);
    }
  }
}

}  // namespace rb
