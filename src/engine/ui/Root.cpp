/*
 * Runs a widget tree for one frame at a time: Update steps the tweens, lays the tree out, settles
 * the focus, hands out pointer, wheel and navigation input, then updates the visible widgets; Draw
 * lays out again and paints the tree with the focus ring on top. Input is confined to one scope,
 * the top-most shown modal screen or else the whole tree. Focus, hover, captured presses and the
 * update walk hold raw widget pointers, so Forget has to run before a widget is freed.
 */
#include "engine/ui/Root.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Screen.h"

namespace rb::gui {

namespace {

const Screen* AsScreen(const Widget* w) { return dynamic_cast<const Screen*>(w); }

// The points of a rounded rectangle's outline, clockwise from the top left corner's end.
void RoundedOutline(const RectF& r, float radius, std::vector<Vec2>& out) {
  // Four arcs of seven points each, 28 in all. The angle starts at -90 degrees, straight up on a
  // y-down screen, so the arcs join clockwise in the order of the centres.
  out.clear();
  const float rad = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
  const Vec2 centres[4] = {{r.Right() - rad, r.y + rad}, {r.Right() - rad, r.Bottom() - rad},
                           {r.x + rad, r.Bottom() - rad}, {r.x + rad, r.y + rad}};
  constexpr int kSteps = 6;
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
    for (int k = 0; k <= kSteps; ++k) {
      const float a = start + static_cast<float>(k) * (kPi / 2) / kSteps;
      out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * rad);
    }
  }
}

RectF Inflate(const RectF& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

RectF LerpRect(const RectF& a, const RectF& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.w + (b.w - a.w) * t, a.h + (b.h - a.h) * t};
}

}  // namespace

Root::Root(const Time& clock) : clock_(clock), tweens_(clock), top_(std::make_unique<Widget>("root")) {
  top_->layout = Layout::Fill();
  top_->SetRoot(this);
}

Root::~Root() {
  // Widgets leave while the tween runner still exists.
  top_.reset();
}

// Entries are set to null, not erased, because a widget may go away from inside a callback while
// captures_ or walk_ is being looped over. scratch_ needs no entry here: each use refills it
// first.
void Root::Forget(Widget* w) {
  if (focused_ == w) focused_ = nullptr;
  if (hovered_ == w) hovered_ = nullptr;
  if (lastScope_ == w) lastScope_ = nullptr;
  if (ringFor_ == w) ringFor_ = nullptr;
  for (Capture& c : captures_) {
    if (c.widget == w) c.widget = nullptr;
  }
  for (Widget*& u : walk_) {
    if (u == w) u = nullptr;
  }
}

void Root::Arrange(float w, float h) {
  w = std::isfinite(w) ? std::max(0.0f, w) : 0.0f;
  h = std::isfinite(h) ? std::max(0.0f, h) : 0.0f;
  screen_ = {0, 0, w, h};
  scale_ = ScreenScale(h);
  safe_ = SafeArea(w, h, safeMargin, insets_);
  top_->Arrange(screen_, scale_, safe_);
}

// One hidden or disabled ancestor, or a screen that is closing, makes the whole branch unusable.
// Null and widgets of another root are accepted and give false.
bool Root::Usable(const Widget* w) const {
  if (!w || w->root_ != this) return false;
  for (const Widget* p = w; p; p = p->parent_) {
    if (!p->visible || !p->enabled) return false;
    if (const Screen* s = AsScreen(p); s && !s->IsShown()) return false;  // on its way out
  }
  return true;
}

// Later children lie on top, hence the reverse search. The answer can change after any callback,
// so don't hold the reference across one.
Widget& Root::InputScope() {
  const auto& kids = top_->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const Screen* s = AsScreen(it->get());
    if (s && s->modal && s->IsShown()) return *it->get();
  }
  return *top_;
}

Widget* Root::HitIn(Widget& w, Vec2 p, const RectF& clip) {
  if (!w.visible) return nullptr;
  const Screen* screen = AsScreen(&w);
  if (screen && !screen->IsShown()) return nullptr;  // leaving: presses pass through it
  RectF inner = clip;
  // Without clipping, a child that sticks out of its parent can still be hit; with it, only the
  // part inside the parent can.
  if (w.ClipsChildren()) inner = RectF::Intersect(clip, w.rect());
  const auto& kids = w.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (Widget* hit = HitIn(**it, p, inner)) {
      // A screen still coming in swallows what lands on it.
      if (screen && !screen->AcceptsInput()) return &w;
      return hit;
    }
  }
  // A solid widget stops the press even though it does nothing with it. Disabled widgets are hit
  // too, so a press does not fall through to what lies behind them.
  if ((w.Interactive() || w.solid) && clip.Contains(p) && w.rect().Contains(p)) return &w;
  return nullptr;
}

Widget* Root::HitTest(Vec2 p) {
  Widget& scope = InputScope();
  Widget* hit = HitIn(scope, p, screen_);
  if (!hit && &scope != top_.get()) return &scope;  // a modal screen takes every press
  return hit;
}

// Captures with a null widget count as well: a press on a plain solid card belongs to the
// interface, while one that hit nothing leaves no entry.
bool Root::PointerTaken(int64_t id) const {
  return std::any_of(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.id == id; });
}

void Root::SetFocus(Widget* w, bool showRing) {
  if (w && w->root_ != this) w = nullptr;
  if (w != focused_) {
    // A ring that is showing glides from where it was last drawn; a hidden one starts at its new
    // place, with ringMove_ already at its end.
    if (focused_ && ringShown_ > 0) {
      ringFrom_ = ringAt_;
      ringMove_ = 0;
    } else {
      ringMove_ = 1;
    }
    focused_ = w;
  }
  if (showRing) focusVisible_ = true;
  if (w) Reveal(w);
}

void Root::Reveal(Widget* w) {
  for (Widget* p = w->parent_; p; p = p->parent_) p->Reveal(w->rect());
}

// Parents come before their children, so the first entry is the fallback in DefaultFocus.
void Root::Focusables(Widget& w, std::vector<Widget*>& out) {
  if (!w.visible || !w.enabled) return;
  if (const Screen* s = AsScreen(&w); s && !s->IsShown()) return;
  if (w.Focusable()) out.push_back(&w);
  for (auto& c : w.children()) Focusables(*c, out);
}

Widget* Root::DefaultFocus(Widget& scope) {
  auto named = [&](Widget& s) -> Widget* {
    const Screen* screen = AsScreen(&s);
    if (!screen || screen->defaultFocus.empty()) return nullptr;
    Widget* w = s.Find(screen->defaultFocus);
    return w && w->Focusable() && Usable(w) ? w : nullptr;
  };
  if (Widget* w = named(scope)) return w;
  if (&scope == top_.get()) {
    // No modal screen: the top-most shown screen's choice.
    const auto& kids = top_->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (Usable(it->get())) {
        if (Widget* w = named(**it)) return w;
      }
    }
  }
  scratch_.clear();
  Focusables(scope, scratch_);
  return scratch_.empty() ? nullptr : scratch_.front();
}

void Root::Update(Input* input, float screenW, float screenH) {
  // Unscaled time, so the interface keeps running when game time is slowed or paused.
  const float dt = std::max(0.0f, clock_.unscaledDeltaTime());
  tweens_.Update();
  Arrange(screenW, screenH);

  // The screen with the input changed (a pop-up opened or closed): its default takes the focus.
  Widget& scope = InputScope();
  // Forget clears lastScope_, so a new screen allocated at a freed one's address still counts as a
  // change. Focus is also chosen again when its widget was hidden, disabled or left outside the
  // scope.
  if (&scope != lastScope_ || (focused_ && (!Usable(focused_) || !scope.IsAncestorOf(focused_)))) {
    lastScope_ = &scope;
    SetFocus(DefaultFocus(scope));
  } else if (!focused_) {
    SetFocus(DefaultFocus(scope));
  }

  if (input) {
    HandlePointers(*input);
    HandleWheel(*input);
    HandleNavigation(*input, dt);
  } else {
    for (Capture& c : captures_) {
      if (c.widget) c.widget->PointerCancel();
    }
    captures_.clear();
  }
  UpdateWidgets(dt);

  // The floor of 0.01 keeps a zero ringTime from dividing by zero. With a ringTime of 0.2 and a
  // 0.02 s frame the ring gains or loses a tenth.
  ringShown_ = mathf::Clamp01(ringShown_ + (focusVisible_ && focused_ ? 1 : -1) * dt / std::max(0.01f, CurrentTheme().ringTime));
  ringMove_ = mathf::Clamp01(ringMove_ + dt / std::max(0.01f, CurrentTheme().ringTime));
}

void Root::HandlePointers(const Input& input) {
  const auto& pointers = input.Pointers();
  // Pointers that vanished (the window lost the focus) end their presses.
  std::erase_if(captures_, [&](const Capture& c) {
    const bool live = std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == c.id; });
    if (!live && c.widget) c.widget->PointerCancel();
    return !live;
  });
  for (const Pointer& p : pointers) {
    auto find = [&]() {
      return std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.id == p.id; });
    };
    auto cap = find();
    if (p.pressed && cap == captures_.end()) {
      focusVisible_ = false;  // pointer use hides the ring
      Widget* hit = HitTest(p.pos);
      if (hit) {
        // A press on something that is not itself a control (a card in a list) goes to the
        // control around it, if any (the list, so it can be dragged).
        Widget* target = hit;
        while (target && !(target->Interactive() && Usable(target))) target = target->parent_;
        // The climb through the parents may have left the modal screen; nothing outside the scope
        // may receive the press.
        if (target && !InputScope().IsAncestorOf(target) && target != &InputScope()) target = nullptr;
        if (const Screen* s = AsScreen(hit); s && !s->AcceptsInput()) target = nullptr;
        // Stored even with a null target, so the pointer stays taken until its release and cannot
        // start a second press on the way.
        captures_.push_back({p.id, target, p.pos});
        if (target) target->PointerDown(p.pos);
      }
      cap = find();
    }
    if (cap == captures_.end()) continue;
    if (cap->widget && !Usable(cap->widget)) {
      cap->widget->PointerCancel();
      cap->widget = nullptr;
    }
    if (Widget* w = cap->widget; w && !w->KeepsDrag()) {
      // A list around the pressed widget may take the drag over.
      for (Widget* a = w->parent_; a; a = a->parent_) {
        if (a->Interactive() && a->TakesDrag(cap->start, p.pos)) {
          w->PointerCancel();
          cap = find();
          if (cap == captures_.end()) break;
          cap->widget = a;
          // The new owner gets the press at its original start, and the PointerMove below brings
          // it to the present position, so no part of the drag is lost: pressed at y 300 and now
          // at 280, it sees the full 20 px.
          a->PointerDown(cap->start);
          break;
        }
      }
      cap = find();
      if (cap == captures_.end()) continue;
    }
    if (cap->widget) cap->widget->PointerMove(p.pos);
    cap = find();
    if (cap == captures_.end()) continue;
    if (p.released) {
      Widget* w = cap->widget;
      // Erased before the callback, so PointerTaken no longer reports this pointer while the
      // handler runs.
      captures_.erase(cap);
      if (w && Usable(w)) {
        bool inside = w->rect().Contains(p.pos);
        // A release over a part that a clipping ancestor hides is not inside, even when the
        // widget's own rectangle reaches there.
        for (Widget* a = w->parent_; a && inside; a = a->parent_) {
          if (a->ClipsChildren()) inside = a->rect().Contains(p.pos);
        }
        w->PointerUp(p.pos, inside);
      } else if (w) {
        w->PointerCancel();
      }
    }
  }

  hovered_ = nullptr;
  if (!input.HasTouchScreen()) {
    Widget* hit = HitTest(input.MousePosition());
    while (hit && !(hit->Interactive() && Usable(hit))) hit = hit->parent_;
    hovered_ = hit;
  }
}

void Root::HandleWheel(const Input& input) {
  const Vec2 notches = input.Wheel();
  if (notches.x == 0 && notches.y == 0) return;
  // Goes outward from the widget under the mouse until one reports the wheel as used.
  for (Widget* w = HitTest(input.MousePosition()); w; w = w->parent_) {
    if (Usable(w) && w->Wheel(notches)) return;
  }
}

void Root::MoveFocus(NavDirection d) {
  if (!focused_) return;
  scratch_.clear();
  Focusables(InputScope(), scratch_);
  rects_.clear();
  // The focused widget becomes an empty rectangle, which PickSpatial skips; leaving it out would
  // shift the indices away from scratch_.
  for (Widget* w : scratch_) rects_.push_back(w == focused_ ? RectF{} : w->rect());
  const int pick = PickSpatial(focused_->rect(), d, rects_);
  if (pick >= 0) SetFocus(scratch_[static_cast<size_t>(pick)], true);
}

void Root::HandleNavigation(Input& input, float dt) {
  if (navInput_ != &input || !nav_) {
    nav_ = NavControls::Define(input);
    navInput_ = &input;
  }
  const NavControls& n = *nav_;
  // While typing, the arrows, submit and back do nothing else; without the return, Backspace would
  // erase a character and also go back.
  if (focused_ && focused_->TakesTyping() && Usable(focused_)) {
    focused_->Type({input.Typed(), input.Pressed(n.erase), input.Pressed(n.submit), input.Pressed(n.cancel)});
    return;
  }
  // The screen with the input is looked up afresh after each action: an action may close
  // (and free) the screen it came from.
  auto accepts = [this] {
    const Screen* s = AsScreen(&InputScope());
    return !s || s->AcceptsInput();
  };
  const ControlId dirs[4] = {n.up, n.down, n.left, n.right};
  for (int i = 0; i < 4; ++i) {
    // Step comes first in the test so the repeat timers keep running while a screen does not
    // accept input yet. The cast below needs dirs in the order of NavDirection's values.
    if (!repeat_[i].Step(input.Pressed(dirs[i]), input.Held(dirs[i]), dt) || !accepts()) continue;
    const NavDirection d = static_cast<NavDirection>(i);
    if (!focusVisible_) {
      // The first key after pointer use shows where the focus is.
      SetFocus(focused_ ? focused_ : DefaultFocus(InputScope()), true);
      continue;
    }
    // The focused widget may use the direction itself; only when it declines does the focus move.
    if (focused_ && focused_->Navigate(d)) continue;
    MoveFocus(d);
  }
  if (input.Pressed(n.submit) && accepts()) {
    if (!focused_) SetFocus(DefaultFocus(InputScope()));
    if (focused_) {
      focusVisible_ = true;
      focused_->Activate();
      return;  // one action a frame
    }
  }
  if (input.Pressed(n.back) && accepts()) {
    Widget& scope = InputScope();
    if (scope.onBack) {
      // Called through a copy, since the handler may free the widget that owns onBack while it is
      // still running.
      auto back = scope.onBack;
      back();
    } else if (&scope != top_.get()) {
      if (onBack) onBack();  // a modal screen with no Back of its own
    } else {
      const auto& kids = top_->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Usable(it->get()) && (*it)->onBack) {
          auto back = (*it)->onBack;
          back();
          return;
        }
      }
      if (onBack) onBack();
    }
  }
}

void Root::UpdateWidgets(float dt) {
  walk_.clear();
  // Depth first, parents before children, only what is shown.
  scratch_.clear();
  scratch_.push_back(top_.get());
  while (!scratch_.empty()) {
    Widget* w = scratch_.back();
    scratch_.pop_back();
    if (!w->visible) continue;
    walk_.push_back(w);
    const auto& kids = w->children();
    // Pushed in reverse because the stack pops the last one first, which gives the children their
    // own order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) scratch_.push_back(it->get());
  }
  // The walk is a list made beforehand, so callbacks may change the tree: removed widgets are null
  // by now, and added ones wait for the next frame.
  for (size_t i = 0; i < walk_.size(); ++i) {
    if (Widget* w = walk_[i]) w->Update(dt);
  }
  walk_.clear();
}

void Root::Draw(Canvas& canvas, const SpriteLibrary* sprites) {
  // Laid out again because input and widget updates may have changed the tree since Update, and
  // the canvas sets the size here.
  Arrange(static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height()));
  DrawContext ctx{canvas, sprites, CurrentTheme(), clock_.unscaledTime()};
  top_->DrawTree(ctx);
  DrawFocusRing(canvas);
}

void Root::DrawFocusRing(Canvas& canvas) {
  if (ringShown_ <= 0 || !focused_ || !Usable(focused_)) return;
  const Theme& t = CurrentTheme();
  const float appear = EaseValue(Ease::OutCubic, ringShown_);
  // The ring closes in as it appears, from 6 reference px further out down to ringGap.
  const float gap = (t.ringGap + (1 - appear) * 6) * scale_;
  RectF target = Inflate(focused_->rect(), gap);
  if (ringFor_ != focused_) ringFor_ = focused_;
  // The target is taken anew each draw, so a glide still ends on a widget that moves meanwhile.
  ringAt_ = ringMove_ < 1 ? LerpRect(ringFrom_, target, EaseValue(Ease::OutCubic, ringMove_)) : target;
  RoundedOutline(ringAt_, focused_->FocusRadius() + gap, ringPoints_);
  canvas.Polyline(ringPoints_, t.ringWidth * scale_, t.focusRing.WithAlpha(t.focusRing.a * appear), true);
}

}  // namespace rb::gui
