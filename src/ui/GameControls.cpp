#include "ui/GameControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Services.h"
#include "stickman/InputController.h"
#include "ui/PauseUI.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace rb {

namespace {

constexpr Color kFill = Color(1, 1, 1, 0.16f);
constexpr Color kFillHeld = Color(1, 1, 1, 0.34f);
constexpr Color kRing = Color(1, 1, 1, 0.5f);
constexpr Color kIcon = Color(1, 1, 1, 0.9f);

void Triangle(Canvas& c, Vec2 a, Vec2 b, Vec2 d, Color col) {
  const Vec2 pts[3] = {a, b, d};
  c.FillPolygon(pts, col);
}

void DrawIcon(Canvas& c, GameControls::Icon icon, Vec2 o, float r, float alpha) {
  Color ic = kIcon;
  ic.a *= alpha;
  const float k = r * 0.42f;
  switch (icon) {
    case GameControls::Icon::Left:
      Triangle(c, {o.x - k, o.y}, {o.x + k * 0.7f, o.y - k}, {o.x + k * 0.7f, o.y + k}, ic);
      break;
    case GameControls::Icon::Right:
      Triangle(c, {o.x + k, o.y}, {o.x - k * 0.7f, o.y - k}, {o.x - k * 0.7f, o.y + k}, ic);
      break;
    case GameControls::Icon::Jump: {
      const Vec2 a[3] = {{o.x - k, o.y + k * 0.2f}, {o.x, o.y - k * 0.75f}, {o.x + k, o.y + k * 0.2f}};
      c.Polyline(a, r * 0.16f, ic);
      const Vec2 b[3] = {{o.x - k, o.y + k * 0.9f}, {o.x, o.y}, {o.x + k, o.y + k * 0.9f}};
      c.Polyline(b, r * 0.16f, ic);
      break;
    }
    case GameControls::Icon::Attack: {
      // A burst: the impact of a blow.
      Vec2 pts[16];
      for (int i = 0; i < 16; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 8.0f;
        float rr = (i % 2 == 0) ? k * 1.1f : k * 0.5f;
        pts[i] = {o.x + std::cos(a) * rr, o.y - r * 0.12f + std::sin(a) * rr};
      }
      c.FillPolygon(pts, ic);
      break;
    }
    case GameControls::Icon::Throw: {
      c.Arc({o.x - k * 0.2f, o.y + k * 0.35f}, k * 0.8f, 200, 340, r * 0.14f, ic);
      Triangle(c, {o.x + k * 1.05f, o.y - k * 0.05f}, {o.x + k * 0.25f, o.y - k * 0.45f},
               {o.x + k * 0.6f, o.y + k * 0.45f}, ic);
      break;
    }
    case GameControls::Icon::Heal: {
      Color g = Color::Rgb255(92, 230, 120);
      g.a *= alpha;
      c.FillRect({o.x - k * 0.25f, o.y - k * 0.8f, k * 0.5f, k * 1.6f}, g);
      c.FillRect({o.x - k * 0.8f, o.y - k * 0.25f, k * 1.6f, k * 0.5f}, g);
      break;
    }
    case GameControls::Icon::Shield: {
      Color g = ui::Palette::Coin();
      g.a *= alpha;
      const Vec2 pts[6] = {{o.x, o.y - k * 0.9f}, {o.x + k * 0.8f, o.y - k * 0.55f}, {o.x + k * 0.65f, o.y + k * 0.35f},
                           {o.x, o.y + k * 0.95f},  {o.x - k * 0.65f, o.y + k * 0.35f}, {o.x - k * 0.8f, o.y - k * 0.55f}};
      c.FillPolygon(pts, g);
      break;
    }
    case GameControls::Icon::Freeze: {
      Color g = Color::Rgb255(150, 220, 255);
      g.a *= alpha;
      for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 3.0f + 3.14159265f / 2.0f;
        Vec2 d{std::cos(a) * k * 0.9f, std::sin(a) * k * 0.9f};
        c.Line({o.x - d.x, o.y - d.y}, {o.x + d.x, o.y + d.y}, r * 0.12f, g);
      }
      break;
    }
  }
}

}  // namespace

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
  const Icon powerIcons[3] = {Icon::Heal, Icon::Shield, Icon::Freeze};
  for (int i = 0; i < 3; ++i) {
    b.push_back({controls::kPowerUp[i], powerIcons[i], {76 * s, h - 262 * s - static_cast<float>(i) * 88 * s}, 36 * s});
  }
  return b;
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
  if (!visible()) {
    ReleaseAll();
    return;
  }
  const bool withStick = UsesStick();
  if (!withStick) stick.Reset();
  std::vector<Button> layout = Layout(screen_.x, screen_.y, withStick);
  std::vector<std::string> now;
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
    hold(b ? b->control : (p.id == Input::kMouseId ? controls::kAttack : nullptr));
  }
  // A finger the input lost without a lift (the window lost focus) lets go of the stick.
  if (stick.mPressed && !stickFingerHere) stick.Reset();
  if (stick.mPressed) {
    const float x = stick.Value().x;
    if (x < -kStickDeadZone) hold(controls::kLeft);
    else if (x > kStickDeadZone) hold(controls::kRight);
  }
  for (const std::string& c : held_) {
    if (std::find(now.begin(), now.end(), c) == now.end()) in->Release(in->Find(c), kSource);
  }
  for (const std::string& c : now) in->Press(in->Find(c), kSource);
  held_ = std::move(now);
}

bool GameControls::RouteToStick(const Pointer& p, const std::vector<Button>& layout) {
  if (stick.Holds(p.id)) {
    if (p.down) stick.OnDrag(p.id, p.pos, screen_);
    else stick.OnPointerUp(p.id);
    return true;
  }
  if (!stick.Covers(p.pos, screen_)) return false;
  // A button the stick's area reaches over keeps its presses.
  if (HitTest(layout, p.pos)) return false;
  if (p.pressed && p.down) stick.OnPointerDown(p.id, p.pos, screen_);
  return true;  // another finger resting on the stick does nothing, not even the mouse's attack
}

void GameControls::OnDisable() {
  ReleaseAll();
  ScreenOverlay::OnDisable();
}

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
  l.held = in && in->Held(in->Find(b.control));
  InputController* ic = InputController::gInstance();
  for (int i = 0; i < 3; ++i) {
    if (b.control != controls::kPowerUp[i]) continue;
    ButtonUsePowerUpUI* pu = ic ? ic->PowerUpButton(i) : nullptr;
    l.count = pu ? pu->lblAmount : "";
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
  DrawIcon(c, b.icon, at, b.radius, look.alpha);
}

}  // namespace

template <typename DrawFn>
void GameControls::DrawCached(Canvas& c, Cluster& cluster, uint64_t key, DrawFn draw) {
  const int lw = static_cast<int>(cluster.area.w), lh = static_cast<int>(cluster.area.h);
  const bool kept = canvas_ == &c && c.IsLayer(cluster.layer) && cluster.layerW == lw && cluster.layerH == lh;
  if (!kept || key != cluster.key) {
    if (!kept) {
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
    cluster.key = key;
  }
  c.DrawLayer(cluster.layer, cluster.area);
}

namespace {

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
  screen_ = {w, h};
  if (!visible()) return;
  InputController* ic = InputController::gInstance();
  const float s = ui::Scale(h);
  const bool withStick = UsesStick();
  const std::vector<Button> layout = Layout(w, h, withStick);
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
      key.Mix(uint64_t{looks.back().held ? 2u : 1u});
      key.Mix(looks.back().alpha);
    }
    Cluster& cl = clusters_[side];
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
  canvas_ = &c;
  // The live texts on top: ammunition and charges.
  for (const Button& b : layout) {
    if (b.icon == Icon::Attack) {
      ui::Label(c, ic->AmmoText(), {b.center.x, b.center.y + b.radius * 0.55f}, 24, s, kIcon);
    }
    Look look = LookOf(b);
    if (!look.count.empty()) {
      ui::Label(c, look.count, {b.center.x + b.radius * 1.05f, b.center.y + b.radius * 0.6f}, 20, s, kIcon, Align::Left);
    }
  }
}

}  // namespace rb
