/*
 * Builds a hidden screen for each tutorial panel from a JSON layout, then on each refresh reads
 * the panel logic, refills the panels that show and syncs the screens' visibility to it. The
 * device in use is updated first, because texts, keycaps and targets all depend on it. Targets are
 * collected in screen pixels and handed to the pointer widget, which draws the rings and the
 * arrow. Widgets that the layout lacks, or gives as the wrong kind, are replaced by plain ones
 * made in code, so the refresh can follow the pointers stored while building.
 */
#include "ui/TutorialScreens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Paint.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Root.h"
#include "engine/ui/Screen.h"
#include "stickman/Bindings.h"
#include "stickman/CharacterInformation.h"
#include "ui/GameControls.h"
#include "ui/TutorialCompleteUI.h"

namespace rb {

namespace {

using nlohmann::json;

constexpr const char* kFile = "ui/tutorial";
constexpr const char* kSource = "ui/tutorial.json";

// Names are matched whole, so any button other than these four gets the muted blue at the end.
Color PadButtonColor(std::string_view name) {
  if (name == "A") return Color::Rgb255(76, 200, 90);
  if (name == "B") return Color::Rgb255(232, 72, 64);
  if (name == "X") return Color::Rgb255(64, 140, 255);
  if (name == "Y") return Color::Rgb255(255, 196, 37);
  return Color::Rgb255(74, 96, 150);
}

}  // namespace

// The order of the input is kept, but its length may not be: an action with two valid codes gives
// two keycaps, and one with nothing valid bound gives none. A bare "{}" is too short to hold a
// name and passes through as written.
std::vector<std::string> BoundKeycaps(const std::vector<std::string>& keys, bool pad) {
  using bindings::Action;
  std::vector<std::string> out;
  std::optional<bindings::BindingProfile> profile;  // read once, and only when needed
  for (const std::string& k : keys) {
    if (k.size() < 3 || k.front() != '{' || k.back() != '}') {
      out.push_back(k);
      continue;
    }
    // For "{Attack}", 8 characters long, this takes 6 from position 1 and leaves "Attack". The
    // view points into k, so it must not outlive this turn of the loop.
    const std::string_view name = std::string_view(k).substr(1, k.size() - 2);
    int action = -1;
    for (int a = 0; a < bindings::kActionCount; ++a) {
      if (name == bindings::ControlName(static_cast<Action>(a))) action = a;
    }
    if (action < 0) {
      log::Warn("ui: {}: the keycap \"{}\" names no action; drawn as written", kSource, log::Clip(k));
      out.push_back(k);
      continue;
    }
    if (!profile) profile = bindings::BindingProfile::Load();
    const auto device = pad ? bindings::Device::Gamepad : bindings::Device::Keyboard;
    for (const bindings::InputCode& code : profile->Of(1, device).Of(static_cast<Action>(action))) {
      if (code.IsValid()) out.push_back(code.Name());
    }
  }
  return out;
}

// The keys (or pad buttons) to press, as keycaps in a row at the middle of the widget.
class KeyChips : public gui::Widget {
 public:
  using Widget::Widget;
  std::vector<std::string> keys;
  bool pad = false;

 protected:
  // Works in two passes, since the row can be centred only once the width of all its caps is
  // known. The early return also keeps keys.size() - 1 below from wrapping round on an empty list.
  void Draw(gui::DrawContext& ctx) override {
    if (keys.empty()) return;
    Canvas& c = ctx.canvas;
    const float ps = pixelScale();
    const float h = rect().h;
    const float gap = 12 * ps;
    TextStyle s;
    s.size = CrispTextSize(std::max(ctx.theme.minTextSize, 26.0f) * ps);
    s.bold = true;
    s.h = Align::Center;
    s.v = Align::Middle;
    std::vector<float> widths;
    float total = 0;
    for (const std::string& k : keys) {
      // A pad button is as wide as it is high, to hold a circle. A key grows with its label: at
      // height 40 and scale 1, a label 10 wide gets the minimum of 44, and one 60 wide gets 84.
      const float w = pad ? h : std::max(h * 1.1f, c.MeasureText(k, s).x + 24 * ps);
      widths.push_back(w);
      total += w;
    }
    // Gaps lie only between caps: three caps of 44 with gaps of 12 make 132 + 24 = 156, so the row
    // starts 78 left of the centre.
    total += gap * static_cast<float>(keys.size() - 1);
    float x = rect().Center().x - total * 0.5f;
    for (size_t i = 0; i < keys.size(); ++i) {
      const RectF r{x, rect().y, widths[i], h};
      if (pad) {
        const Vec2 o = r.Center();
        c.FillCircle(o + Vec2{0, 3 * ps}, h * 0.5f, Color(0, 0, 0, 0.35f));
        c.FillCircle(o, h * 0.5f, PadButtonColor(keys[i]));
        TextStyle ps2 = s;
        // A circle does not widen with its label as a key does, so names longer than two
        // characters take a smaller size instead.
        ps2.size = CrispTextSize((keys[i].size() > 2 ? 18.0f : 24.0f) * pixelScale());
        c.Text(keys[i], o, ps2);
      } else {
        // The label is centred on the face that the call returns, not on r, so it sits on the
        // drawn key top.
        const RectF face = gui::DrawButtonFace(c, r, Color::Rgb255(236, 240, 248), 8 * ps, 4 * ps, false, ctx.theme);
        TextStyle ks = s;
        ks.color = Color::Rgb255(30, 34, 51);
        c.Text(keys[i], face.Center(), ks);
      }
      x += widths[i] + gap;
    }
  }
};

// Rings round what to press or go for, and an arrow that bobs towards the first of them
// from the side of the screen's middle.
class TutorialPointer : public gui::Widget {
 public:
  using Widget::Widget;
  std::vector<TutorialScreensView::Target> targets;
  bool fromAbove = false;  // an arena target: the arrow comes down onto it

 protected:
  void Draw(gui::DrawContext& ctx) override {
    if (targets.empty()) return;
    Canvas& c = ctx.canvas;
    const float ps = pixelScale();
    // Maps the sine from -1..1 to 0..1. The rings' margin then runs from 6 to 10 scaled pixels and
    // their alpha from 0.55 to 0.95, and the arrow's bob uses the same value, so both move in
    // step.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(ctx.time) * 5.0f);
    const Color gold = ctx.theme.coin;
    for (const auto& t : targets) {
      c.Ring(t.center, t.radius + (6 + 4 * pulse) * ps, 5 * ps, gold.WithAlpha(0.55f + 0.4f * pulse));
    }
    const auto& t = targets.front();
    Vec2 dir;  // from the arrow's tail to its tip
    if (fromAbove) {
      dir = {0, 1};
    } else {
      // The arrow points outwards from the middle of this widget, which fills the view. A target
      // within a pixel of the middle gives no usable direction, so the arrow points down rather
      // than dividing by a length near zero.
      dir = t.center - rect().Center();
      const float len = dir.Length();
      dir = len > 1 ? dir * (1 / len) : Vec2{0, 1};
    }
    const float bob = 10 * ps * pulse;
    // The tip stays outside the ring: for a radius of 50 at scale 1 it moves between 68 and 78
    // from the target's centre, with the tail 70 further out.
    const Vec2 tip = t.center - dir * (t.radius + (18 * ps + bob));
    const Vec2 tail = tip - dir * (70 * ps);
    const Vec2 side{-dir.y, dir.x};
    const Vec2 head[3] = {tip, tip - dir * (30 * ps) + side * (20 * ps), tip - dir * (30 * ps) - side * (20 * ps)};
    const Color edge = Color(0.08f, 0.09f, 0.14f, 0.85f);
    // The dark shape goes down first and slightly larger, so the gold one on top leaves an
    // outline: 16 against 10 across the shaft shows 3 on each side. The shaft ends 20 short of the
    // tip while the head is 30 deep, so the two overlap without a gap.
    c.Line(tail, tip - dir * (20 * ps), 16 * ps, edge);
    const Vec2 headEdge[3] = {tip + dir * (4 * ps), head[1] - dir * (3 * ps) + side * (4 * ps),
                              head[2] - dir * (3 * ps) - side * (4 * ps)};
    c.FillPolygon(headEdge, edge);
    c.Line(tail, tip - dir * (20 * ps), 10 * ps, gold);
    c.FillPolygon(head, gold);
  }
};

namespace {

// A quiet text button that a tap, a click or Escape presses but the focus never lands on:
// Enter and the pad's A (the jump) must not skip the tutorial.
class SkipButton : public gui::Button {
 public:
  SkipButton() : Button("skipButton", "Skip", gui::ButtonKind::Quiet) {}
  bool Focusable() const override { return false; }
};

// Bad parts are logged and dropped one by one; only a value that is not an object loses the whole
// line. A key that is simply absent is not logged, since For fills an empty title or text from the
// base line.
std::optional<TutorialText::Line> ReadLine(const json& j, const std::string& where) {
  if (!j.is_object()) {
    log::Warn("ui: {}: texts.{} is not an object; skipped", kSource, where);
    return std::nullopt;
  }
  TutorialText::Line l;
  auto text = [&](const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end()) {
      if (it->is_string()) out = it->get<std::string>();
      else log::Warn("ui: {}: texts.{}.{} is not a text; skipped", kSource, where, key);
    }
  };
  text("title", l.title);
  text("text", l.text);
  // Both lists add to the same l.keys, and the flag follows the last list found, so a line should
  // give one list or the other.
  for (const char* key : {"keys", "pad"}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_array()) {
      log::Warn("ui: {}: texts.{}.{} is not a list; skipped", kSource, where, key);
      continue;
    }
    l.pad = std::string_view(key) == "pad";
    for (const json& k : *it) {
      if (k.is_string()) l.keys.push_back(k.get<std::string>());
      else log::Warn("ui: {}: texts.{}.{} holds a key that is not a text; skipped", kSource, where, key);
    }
  }
  return l;
}

// The base line and the device variants share one object: "title", "text" and the keys sit at its
// top level, with "keyboard", "gamepad", "touch" and "stick" nested inside. An absent variant
// stays empty, which For reads as a request for the base line.
TutorialText ReadText(const json& all, TutorialPanel p) {
  TutorialText t;
  const std::string key(TutorialPanelKey(p));
  auto it = all.find(key);
  if (it == all.end() || !it->is_object()) {
    log::Warn("ui: {}: no texts for the \"{}\" panel; it shows its name", kSource, key);
    t.base.text = key;
    return t;
  }
  if (auto base = ReadLine(*it, key)) t.base = *base;
  auto device = [&](const char* name, std::optional<TutorialText::Line>& out) {
    if (auto d = it->find(name); d != it->end()) out = ReadLine(*d, key + "." + name);
  };
  device("keyboard", t.keyboard);
  device("gamepad", t.gamepad);
  device("touch", t.touch);
  device("stick", t.stick);
  if (auto pt = it->find("point"); pt != it->end() && pt->is_array()) {
    for (const json& c : *pt) {
      if (c.is_string()) t.point.push_back(c.get<std::string>());
    }
  }
  return t;
}

// The widget of that name and kind under `in`, or a plain one at `where` (logged), so a
// damaged layout file still leaves every card whole.
template <typename T, typename... A>
T& Need(gui::Widget& in, const char* name, gui::Layout where, A&&... args) {
  // The layout and the extra arguments apply only to a replacement; a widget found in the file
  // keeps its own place and caption. The returned widget belongs to the tree under `in`, so
  // callers may keep its address only while that tree lives.
  if (T* w = in.FindAs<T>(name)) return *w;
  log::Warn("ui: {}: {} has no \"{}\" of its kind; a plain one is used", kSource, in.name, name);
  T& w = in.Add<T>(name, std::forward<A>(args)...);
  w.layout = where;
  return w;
}

// The screen an entry of the file describes, or a plain one (logged).
std::unique_ptr<gui::Screen> TakeScreen(const json& file, const char* entry, const std::string& name) {
  std::unique_ptr<gui::Widget> w;
  if (auto it = file.find(entry); it != file.end()) w = gui::BuildWidget(*it, kSource, entry);
  else log::Warn("ui: {}: no \"{}\"; a plain card is used", kSource, entry);
  if (w && !dynamic_cast<gui::Screen*>(w.get())) {
    log::Warn("ui: {}: \"{}\" is not a screen; a plain card is used", kSource, entry);
    w.reset();
  }
  // The check above has either proved the type or emptied w, so the static cast holds. A null
  // pointer passes through it and leads to the plain card below, which also covers an entry that
  // could not be built.
  std::unique_ptr<gui::Screen> s(static_cast<gui::Screen*>(w.release()));
  if (!s) {
    s = std::make_unique<gui::Screen>();
    auto& card = s->Add<gui::Panel>("card");
    card.layout = gui::Layout::At(0.5f, 0, {720, 150});
    card.layout.safeArea = true;
    gui::Screen::AddDefaultTweens(card, gui::CurrentTheme());
  }
  // Several panels are built from the same entry, so each copy needs a name of its own.
  s->name = name;
  s->layout = gui::Layout::Fill();  // the screen covers the view; its card is placed in it
  return s;
}

}  // namespace

TutorialText::Line TutorialText::For(PromptDevice device, bool withStick) const {
  const std::optional<Line>* pick = &keyboard;
  if (device == PromptDevice::Gamepad) pick = &gamepad;
  // The stick's text is taken only when the stick is in use and the panel has such a text;
  // otherwise the plain touch one serves.
  if (device == PromptDevice::Touch) pick = withStick && stick ? &stick : &touch;
  if (!*pick) return base;
  // Title and text fall back to the base separately, but keys do not: a gamepad line with only a
  // text shows the base title and no keys, rather than keys meant for another device.
  Line l = **pick;
  if (l.title.empty()) l.title = base.title;
  if (l.text.empty()) l.text = base.text;
  return l;
}

void TutorialScreensView::Build(gui::Root& root) {
  auto loaded = resources::LoadJson(kFile);
  // A file that is missing or not an object becomes an empty one, so the code below runs unchanged
  // and takes its fallback at each lookup.
  const json file = loaded && loaded->is_object() ? *loaded : json::object();
  const json texts = file.contains("texts") && file["texts"].is_object() ? file["texts"] : json::object();
  gui::Widget& top = root.top();

  pointer_ = &top.Add<TutorialPointer>("tutorialPointer");
  pointer_->layout = gui::Layout::Fill();

  for (int i = 0; i < TutorialPanels::kCount; ++i) {
    const auto p = static_cast<TutorialPanel>(i);
    texts_[i] = ReadText(texts, p);
    // Three layouts serve the ten panels: the welcome card and the hint have their own, and the
    // other eight share "panel".
    const char* entry = p == TutorialPanel::Welcome ? "welcome" : p == TutorialPanel::TrySomethingNew ? "hint" : "panel";
    std::unique_ptr<gui::Screen> s = TakeScreen(file, entry, "tutorial-" + std::string(TutorialPanelKey(p)));
    PanelWidgets& w = panels_[i];
    // The tree owns the screen from here on; panels_ keeps only bare pointers into it.
    w.screen = &static_cast<gui::Screen&>(top.AddChild(std::move(s)));
    gui::Widget& card = Need<gui::Panel>(*w.screen, "card", gui::Layout::At(0.5f, 0, {720, 150}));
    w.text = &Need<gui::Label>(card, "text", gui::Layout::At(0.5f, 0, {660, 40}, {0, 54}));
    // The hint is one line: no title, no keys.
    if (p != TutorialPanel::TrySomethingNew) {
      w.title = &Need<gui::Label>(card, "title", gui::Layout::At(0.5f, 0, {660, 42}, {0, 12}));
    }
    if (p == TutorialPanel::Welcome) {
      // The layout supplies just a place named "skip". The button is made in code to fill it, so
      // the file can move it but cannot turn it into one that takes the focus.
      gui::Widget& place = Need<gui::Widget>(card, "skip", gui::Layout::At(0.5f, 1, {200, 50}, {0, -10}));
      skip_ = &place.Add<SkipButton>();
      skip_->layout = gui::Layout::Fill();
      // The panel logic is looked up at the press, not captured, so a click after it has gone does
      // nothing.
      skip_->onClick = [] {
        if (TutorialPanels* t = TutorialPanels::gInstance()) t->ClickSkip();
      };
    } else if (p != TutorialPanel::TrySomethingNew) {
      gui::Widget& place = Need<gui::Widget>(card, "keys", gui::Layout::At(0.5f, 1, {660, 40}, {0, -12}));
      w.keys = &place.Add<KeyChips>("chips");
      w.keys->layout = gui::Layout::Fill();
      // With the plain row of 40 this gives 44, so a card 150 high shrinks to 106 when it has no
      // keys.
      w.keysHeight = place.layout.size.y + 4;
    }
    w.card = &card;
    // The authored height and position are saved because later refreshes overwrite the live ones.
    // Working from the saved values keeps repeated refreshes from adding up.
    w.cardHeight = card.layout.size.y;
    w.cardY = card.layout.pos.y;
    w.screen->SetShown(false);
  }

  std::unique_ptr<gui::Widget> popup;
  if (auto it = file.find("complete"); it != file.end()) popup = gui::BuildWidget(*it, kSource, "complete");
  if (popup && !dynamic_cast<gui::Popup*>(popup.get())) {
    log::Warn("ui: {}: \"complete\" is not a popup; a plain one is used", kSource);
    popup.reset();
  }
  if (!popup) popup = std::make_unique<gui::Popup>("complete", Vec2{560, 400});
  complete_ = &static_cast<gui::Popup&>(top.AddChild(std::move(popup)));
  auto toMenu = [] {
    if (TutorialCompleteUI* done = TutorialCompleteUI::gInstance()) done->ClickMenu();
  };
  Need<gui::Button>(complete_->card(), "menu", gui::Layout::At(0.5f, 1, {340, 96}, {0, -30}), "TO THE MENU",
                    gui::ButtonKind::Primary)
      .onClick = toMenu;
  // The amount is written from the constant that the reward uses, over whatever the layout says,
  // so the two cannot drift apart.
  Need<gui::Label>(complete_->card(), "coins", gui::Layout::At(0.5f, 0, {300, 60}, {0, 164})).text =
      "+" + NumberExtension::ToDotNumber(TutorialCompleteUI::kRewardCoins);
  complete_->onBack = toMenu;
  complete_->onMaskClick = nullptr;  // the way on is the button
  if (complete_->defaultFocus.empty()) complete_->defaultFocus = "menu";
}

// This and the two accessors below build the screens first if needed, so they can be called before
// the first refresh.
gui::Screen& TutorialScreensView::panel(TutorialPanel p) {
  EnsureBuilt(host()->root());
  return *panels_[static_cast<size_t>(p)].screen;
}

gui::Popup& TutorialScreensView::complete() {
  EnsureBuilt(host()->root());
  return *complete_;
}

gui::Button& TutorialScreensView::skip() {
  EnsureBuilt(host()->root());
  return *skip_;
}

void TutorialScreensView::Fill(TutorialPanel p, const TutorialPanels& logic) {
  PanelWidgets& w = panels_[static_cast<size_t>(p)];
  const GameControls* pad = gameObject().GetComponent<GameControls>();
  // Without on-screen controls on this object the stick counts as unused.
  const TutorialText::Line line = texts_[static_cast<size_t>(p)].For(device(), pad && pad->UsesStick());
  if (w.title) w.title->text = line.title;
  std::string text = line.text;
  // Only the first "{left}" is replaced, 6 characters in all: with 3 enemies left it becomes
  // "[FFC425]3[-]", the count wrapped in colour markup.
  if (const size_t at = text.find("{left}"); at != std::string::npos) {
    text.replace(at, 6, "[FFC425]" + std::to_string(logic.enemiesLeft) + "[-]");
  }
  w.text->text = text;
  // Bindings are resolved anew on each fill, so a changed control shows at the next refresh. The
  // card's height goes by the keys the line asks for, not by the caps they resolve to, so an
  // action with nothing bound still keeps its row.
  if (w.keys) {
    w.keys->keys = BoundKeycaps(line.keys, line.pad);
    w.keys->pad = line.pad;
    // A step with nothing to press on this device (a touch screen's, or the pick-up's) has
    // no empty row at the bottom of its card.
    w.card->layout.size.y = line.keys.empty() ? w.cardHeight - w.keysHeight : w.cardHeight;
  }
  if (p == TutorialPanel::Welcome && skip_) {
    skip_->SetText(device() == PromptDevice::Keyboard  ? "Skip (Esc)"
                   : device() == PromptDevice::Gamepad ? "Skip (Back)"
                                                       : "Skip");
  }
}

// An object in the arena takes precedence over on-screen controls, and the two are never mixed.
// The arrow goes to the first target in the list, so the order of adding matters: panels in enum
// order, then each panel's own list of controls.
void TutorialScreensView::FindTargets(const TutorialPanels& logic) {
  targets_.clear();
  pointer_->fromAbove = false;
  if (GameObject* go = logic.pointAt.Get(); go && go->activeInHierarchy()) {
    // Something in the arena: the arrow comes down onto it, whatever the device.
    if (const Camera* cam = Camera::main()) {
      Vec3 at = go->transform().position();
      float size = 0.5f;
      if (const auto* c = go->GetComponent<CharacterInformation>()) {
        at = c->GetPlayerPosition() + Vec3(0, 0.3f, 0);
        size = 1.1f;
      }
      const Vec2 p = cam->WorldToScreenPoint(at);
      // Projecting a second point one world unit higher gives the pixels per unit at that spot. If
      // the two lie 80 pixels apart, an object gets a radius of 40 and a character 88. The
      // absolute value makes the direction of the screen's y axis irrelevant.
      const float ppu = std::fabs(cam->WorldToScreenPoint(at + Vec3(0, 1, 0)).y - p.y);
      targets_.push_back({p, size * ppu});
      pointer_->fromAbove = true;
    }
    // Leaves even when there is no camera, so a step about something in the arena never rings a
    // control instead.
    return;
  }
  if (device() != PromptDevice::Touch) return;  // the keys on the card say it
  const GameControls* pad = gameObject().GetComponent<GameControls>();
  if (!pad) return;
  const RectF screen = host()->root().screenRect();
  for (int i = 0; i < TutorialPanels::kCount; ++i) {
    if (!logic.IsShow(static_cast<TutorialPanel>(i))) continue;
    for (const std::string& control : texts_[i].point) {
      if (auto spot = pad->SpotOf(control, screen.w, screen.h)) {
        // Two showing panels, such as the throwing card and its hint, may name the same control.
        // Spots less than a pixel apart count as one, so the ring is not drawn twice.
        const bool seen = std::any_of(targets_.begin(), targets_.end(),
                                      [&](const Target& t) { return (t.center - spot->center).Length() < 1; });
        if (!seen) targets_.push_back({spot->center, spot->radius});
      }
    }
  }
}

void TutorialScreensView::Refresh() {
  if (Input* in = Services::Get().input) device_.Update(*in);
  const TutorialPanels* logic = TutorialPanels::gInstance();
  // Each panel is filled before it is synced, so a card appears with its current text. With no
  // panel logic every card is hidden.
  for (int i = 0; i < TutorialPanels::kCount; ++i) {
    const auto p = static_cast<TutorialPanel>(i);
    const bool show = logic && logic->IsShow(p);
    if (show) Fill(p, *logic);
    ScreenHost::Sync(*panels_[i].screen, show);
  }
  // The throwing step's second line sits under its card, however tall that is now.
  PanelWidgets& hint = panels_[static_cast<size_t>(TutorialPanel::TrySomethingNew)];
  const PanelWidgets& card = panels_[static_cast<size_t>(TutorialPanel::Throw)];
  // Must follow the loop, which sets the throwing card's height for this refresh. If that card
  // drops from 150 to 106, a hint authored at 170 moves up by 44 to 126; at full height the
  // difference is 0 and the hint returns to its own place.
  if (logic && logic->IsShow(TutorialPanel::Throw)) {
    hint.card->layout.pos.y = hint.cardY - (card.cardHeight - card.card->layout.size.y);
  }
  if (logic) FindTargets(*logic);
  else targets_.clear();
  // Assigned on each refresh, even when empty, so rings and arrow vanish as soon as there is
  // nothing to point at.
  pointer_->targets = targets_;
  const TutorialCompleteUI* done = TutorialCompleteUI::gInstance();
  ScreenHost::Sync(*complete_, done && done->IsShow);
}

}  // namespace rb
