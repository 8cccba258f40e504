// The house advertisements on screen: a shop card of what they show over the card's own
// colour, the close button once their wait is over, the banner strip.
#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/VectorSprite.h"
#include "engine/runtime/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Screen.h"
#include "progression/OutfitData.h"
#include "services/PromoCardAdapter.h"

namespace rb {

namespace {

// Null without a sprite library or a name; callers then leave the picture out.
const VectorSprite* FindSprite(const std::string& name) {
  const SpriteLibrary* lib = Services::Get().sprites;
  return lib && !name.empty() ? lib->Find(name) : nullptr;
}

// `s` fitted into `r` with its proportions kept.
void DrawFitted(Canvas& c, const VectorSprite& s, const RectF& r, float alpha = 1) {
  const Vec2 size = s.boundsMax - s.boundsMin;
  // Written as !(x > 0) so that a NaN size is turned away along with zero and negative ones,
  // before the divisions below.
  if (!(size.x > 0) || !(size.y > 0) || r.Empty()) return;
  // The tighter side decides: a 4x1 sprite in a 200x100 box gets min(50, 100) = 50 and is drawn
  // 200x50.
  const float k = std::min(r.w / size.x, r.h / size.y);
  const Vec2 mid = (s.boundsMin + s.boundsMax) * 0.5f;
  // Puts the middle of the sprite's bounds, not its origin, on the centre of `r`. The y sign
  // differs because sprites count upwards and the canvas downwards: with a middle of (2, 0.5) and
  // k = 50 the shift is (-100, 25).
  DrawSprite(c, s, r.Center() + Vec2{-mid.x * k, mid.y * k}, 0, {k, k}, Color::White(), alpha);
}

// A standing stickman wearing an outfit's pieces, fitted into `r` (the game's stickman:
// 1.8 tall, lines 0.16 wide, a head of radius 0.2; world y up, feet at 0).
void DrawDressedStickman(Canvas& c, const PromoCard& card, const RectF& r, Color body) {
  // Allows 2.0 units of height for a figure 1.8 tall, which leaves a margin. In a 400x176 box k is
  // min(88, 250) = 88, so the figure stands about 158 pixels high.
  const float k = std::min(r.h / 2.0f, r.w / 1.6f);
  const Vec2 feet{r.Center().x, r.Center().y + 0.92f * k};
  // Turns figure units, y up from the feet, into canvas pixels, y down.
  auto at = [&](Vec2 w) { return Vec2{feet.x + w.x * k, feet.y - w.y * k}; };
  struct Part {
    const char* anchor;
    Vec2 from, to;  // lower end to upper end
  };
  // Neighbouring limbs share their joints: the left upper arm starts at (-0.2, 1.08), where the
  // left forearm ends. Move a joint in both entries, or the limb comes apart.
  const Part parts[] = {{"torso", {0, 0.95f}, {0, 1.38f}},       {"hip", {0, 0.82f}, {0, 0.98f}},
                        {"upperArmL", {-0.2f, 1.08f}, {0, 1.33f}}, {"upperArmR", {0.2f, 1.08f}, {0, 1.33f}},
                        {"forearmL", {-0.3f, 0.84f}, {-0.2f, 1.08f}}, {"forearmR", {0.3f, 0.84f}, {0.2f, 1.08f}},
                        {"thighL", {-0.15f, 0.48f}, {0, 0.9f}},   {"thighR", {0.15f, 0.48f}, {0, 0.9f}},
                        {"shinL", {-0.2f, 0.06f}, {-0.15f, 0.48f}}, {"shinR", {0.2f, 0.06f}, {0.15f, 0.48f}}};
  // Gives a costume piece its place: the middle of the limb, with `up` along it towards the upper
  // end. The torso gives (0, 1.165) and (0, 1). The head is a circle rather than a line, so it has
  // its own case. An unknown anchor returns false and its piece is skipped.
  auto frameOf = [&](const std::string& anchor, CostumeFrame& f) {
    if (anchor == "head") {
      f.origin = {0, 1.6f};
      return true;
    }
    for (const Part& p : parts) {
      if (anchor != p.anchor) continue;
      f.origin = (p.from + p.to) * 0.5f;
      f.up = (p.to - p.from).Normalized();
      return true;
    }
    return false;
  };
  auto pieces = [&](bool front) {
    for (const PromoCard::Piece& piece : card.pieces) {
      const VectorSprite* s = FindSprite(piece.sprite);
      CostumeFrame f;
      if (!s || piece.front != front || !frameOf(piece.anchor, f)) continue;
      const CostumePose pose =
          PlaceCostumePiece({piece.anchor, piece.sprite, piece.offset, piece.scale, piece.rotation, piece.front}, f);
      // The pose is in figure units, so its position goes through at() and its scale is multiplied
      // by k, like the body's.
      DrawSprite(c, *s, at(pose.position), pose.angleDeg, pose.scale * k);
    }
  };
  // Pieces behind the body go first, then the limbs and head, then the front pieces, because later
  // drawing covers earlier.
  pieces(false);
  const float width = 0.16f * k;
  for (const Part& p : parts) {
    // The hip serves only as an anchor for pieces; torso and thighs already fill that spot.
    if (std::string_view(p.anchor) != "hip") c.Line(at(p.from), at(p.to), width, body);
  }
  c.FillCircle(at({0, 1.6f}), 0.2f * k, body);
  pieces(true);
}

}  // namespace

// The item a card shows: a weapon's silhouette, an outfit worn by a stickman, an icon.
class PromoPicture : public gui::Widget {
 public:
  using gui::Widget::Widget;
  // Borrowed from the adapter, set by Fill() and not owned here.
  const PromoCard* card = nullptr;

 protected:
  void Draw(gui::DrawContext& ctx) override {
    if (!card || rect().Empty()) return;
    const RectF& r = rect();
    ctx.canvas.FillCircle(r.Center(), std::min(r.w, r.h) * 0.46f, card->accent.WithAlpha(0.22f));
    const RectF inner{r.x + r.w * 0.08f, r.y + r.h * 0.08f, r.w * 0.84f, r.h * 0.84f};
    // A sprite that is found wins whatever the card's kind; the stickman is for outfits without
    // one. Otherwise only the accent disc remains.
    if (const VectorSprite* s = FindSprite(card->sprite)) DrawFitted(ctx.canvas, *s, inner);
    else if (card->kind == PromoCard::Kind::Outfit) DrawDressedStickman(ctx.canvas, *card, r, Color::White());
  }
};

namespace {

// The backdrop: the card's own colour over the whole screen; a tap on it is a click on the
// advertisement.
class Backdrop : public gui::Widget {
 public:
  using gui::Widget::Widget;
  Color color, accent;
  std::function<void()> onTap;
  bool Interactive() const override { return true; }
  void PointerUp(Vec2, bool inside) override {
    // A press that slides off before release does not count as a click.
    if (inside && onTap) onTap();
  }

 protected:
  void Draw(gui::DrawContext& ctx) override {
    const RectF& r = rect();
    ctx.canvas.FillRect(r, color);
    // Two soft glows of the card's accent, so the colour is a place rather than a wall.
    ctx.canvas.FillCircle({r.x + r.w * 0.12f, r.Bottom() - r.h * 0.1f}, r.h * 0.55f, accent.WithAlpha(0.07f));
    ctx.canvas.FillCircle({r.Right() - r.w * 0.1f, r.y + r.h * 0.2f}, r.h * 0.4f, accent.WithAlpha(0.06f));
  }
};

}  // namespace

gui::Screen& PromoCardView::screen() {
  // Put off until a card first needs it, so a run without full-screen cards builds no widgets.
  if (!screen_) Build();
  return *screen_;
}

void PromoCardView::Build() {
  using gui::Layout;
  const gui::Theme& t = gui::CurrentTheme();
  screen_ = &root().top().Add<gui::Screen>("promo");
  screen_->layout = Layout::Fill();
  screen_->modal = true;
  screen_->defaultFocus = "follow";
  auto& back = screen_->Add<Backdrop>("backdrop");
  back.layout = Layout::Fill();
  // The adapter is held weakly, here and in the other handlers, so input that arrives after it has
  // gone does nothing.
  back.onTap = [this] {
    if (auto a = adapter.lock()) a->Click();
  };
  backdrop_ = &back;

  auto& card = screen_->Add<gui::Panel>("card");
  card.layout = Layout::Centered({560, 480});
  card.color = t.popupCard;
  gui::Screen::AddDefaultTweens(card, t);
  auto& tag = card.Add<gui::Label>("tag", "AD");
  tag.layout = Layout::At(0, 0, {60, 32}, {22, 14});
  tag.size = 24;
  tag.color = t.textQuiet;
  tag.h = Align::Left;
  auto& well = card.Add<gui::Panel>("well");
  // The rows are stacked by hand: this box runs from 52 to 248 (52 + 196), the title from 258 to
  // 318 and the text from 320. A change of one height means moving the rows after it.
  well.layout = Layout::At(0.5f, 0, {420, 196}, {0, 52});
  well.color = t.cardInset;
  well.radius = 18;
  well.shadow = false;
  picture_ = &well.Add<PromoPicture>("picture");
  picture_->layout = Layout::Fill(10);
  title_ = &card.Add<gui::Label>("title");
  title_->layout = Layout::At(0.5f, 0, {500, 60}, {0, 258});
  title_->size = 44;
  title_->bold = true;
  line_ = &card.Add<gui::Label>("line");
  line_->layout = Layout::At(0.5f, 0, {500, 44}, {0, 320});
  line_->size = 26;
  line_->color = t.textQuiet;
  follow_ = &card.Add<gui::Button>("follow", "PLAY", gui::ButtonKind::Primary);
  follow_->layout = Layout::At(0.5f, 1, {340, 84}, {0, -24});
  follow_->onClick = [this] {
    if (auto a = adapter.lock()) a->Follow();
  };

  // The way out, top right, once the wait is over; until then the seconds left there.
  close_ = &screen_->Add<gui::Button>("close", "", gui::ButtonKind::Custom);
  close_->layout = Layout::At(1, 0, {76, 76});
  close_->layout.safeArea = true;
  close_->color = Color(0, 0, 0, 0.55f);
  close_->SetIcon("icon-close");
  close_->onClick = [this] {
    if (auto a = adapter.lock()) a->Close();
  };
  wait_ = &screen_->Add<gui::Label>("wait");
  // Same corner and size as the close button; OnFrame() makes just one of the two visible.
  wait_->layout = Layout::At(1, 0, {76, 76});
  wait_->layout.safeArea = true;
  wait_->size = 32;
  wait_->bold = true;
  wait_->outline = true;
  note_ = &screen_->Add<gui::Label>("note");
  // The card's lower edge is 240 below the centre, and this line, 44 high around 272, starts at
  // 250, just under it.
  note_->layout = Layout::Centered({560, 44}, {0, 272});
  note_->size = 28;
  note_->bold = true;
  note_->outline = true;
  screen_->onBack = [this] {
    if (auto a = adapter.lock()) a->Close();  // only once it may be closed
  };
  // Starts hidden; OnFrame() shows it when a card is open.
  screen_->SetShown(false);
}

void PromoCardView::Fill(const PromoCardAdapter::Screen& s) {
  const PromoCard& c = *s.card;
  // The cast relies on Build() having made this widget a Backdrop, a type known only in this file.
  // `s.card` must not be null.
  static_cast<Backdrop*>(backdrop_)->color = c.color;
  static_cast<Backdrop*>(backdrop_)->accent = c.accent;
  picture_->card = &c;
  title_->text = c.title;
  title_->color = c.accent;
  line_->text = c.text;
  follow_->SetText(c.button);
}

void PromoCardView::OnFrame() {
  // The lock is held for the whole function, which keeps the adapter, and so the card that `s`
  // points to, alive. With the adapter gone, the default Screen takes the closing path below.
  auto a = adapter.lock();
  const PromoCardAdapter::Screen s = a ? a->Current() : PromoCardAdapter::Screen{};
  const bool showing = s.kind != PromoCardAdapter::Kind::None && s.card;
  if (showing || screen_) {
    gui::Screen& sc = screen();
    if (showing) {
      // Texts and colours are set once per card; the countdowns and buttons below change while it
      // is open and are set each frame.
      if (s.card != shown_) Fill(s);
      shown_ = s.card;
      close_->visible = s.canClose;
      const bool rewarded = s.kind == PromoCardAdapter::Kind::Rewarded;
      wait_->visible = !s.canClose;
      if (!s.canClose) {
        // Rounded up: 1.2 s into a 3 s wait leaves 1.8 and shows 2. Rewarded cards do not get
        // here, since they can be closed from the start and count down in the note instead.
        const float left = std::max(0.0f, a->closeSeconds - static_cast<float>(s.openFor));
        wait_->text = std::to_string(static_cast<int>(std::ceil(left)));
      }
      note_->visible = rewarded;
      note_->text = s.rewardPaid ? "Reward earned!" : "Reward in " + std::to_string(static_cast<int>(std::ceil(s.rewardLeft))) + " s";
      follow_->enabled = a->CanFollow();
      // Raised and shown only on the frame it opens, so the opening tweens are not restarted each
      // frame.
      if (!sc.IsShown()) {
        root().top().BringToFront(&sc);
        sc.Show();
      }
    } else {
      // Forgotten on closing because the next card can sit at the same address in the adapter, and
      // the comparison above would then skip Fill().
      shown_ = nullptr;
      if (sc.IsShown()) sc.SetShown(false);  // closed: gone at once, as a network's card goes
    }
  }
  // Set ahead of the base class's frame step, so that step works with this frame's state.
  takesInput = showing;
  gui::UiOverlay::OnFrame();
}

void PromoCardView::DrawOverlay(Canvas& c, float w, float h) {
  if (auto a = adapter.lock()) {
    const PromoCardAdapter::Screen s = a->Current();
    if (s.banner && s.bannerCard) {
      // The strip: the item's picture, its name, and what it is.
      const float bw = s.bannerAdaptive ? w : std::min(w, 320.0f * (w / 1280.0f) * 2.0f);
      const float bh = a->bannerHeightPx;
      // Unless adaptive, bw comes to half the screen: 640 of 1280, starting at x = 320.
      const RectF r{(w - bw) * 0.5f, s.bannerTop ? 0 : h - bh, bw, bh};
      c.FillRect(r, s.bannerCard->color);
      TextStyle t;
      t.size = 22;
      t.bold = true;
      t.v = Align::Middle;
      t.color = s.bannerCard->accent;
      const std::string text = s.bannerCard->title + "  ·  " + s.bannerCard->button;
      // Measured first so that picture, gap and text can be centred as one group: with a 50 pixel
      // strip the picture takes 80, and a text 200 wide makes 292, so x0 lies 146 left of the
      // centre.
      const Vec2 size = c.MeasureText(text, t);
      const float pic = bh * 1.6f;
      const float x0 = r.Center().x - (pic + 12 + size.x) * 0.5f;
      // Without a sprite the picture's room stays empty and the text keeps its place.
      if (const VectorSprite* sp = FindSprite(s.bannerCard->sprite)) DrawFitted(c, *sp, {x0, r.y + 4, pic, bh - 8});
      c.Text(text, {x0 + pic + 12, r.Center().y}, t);
    }
  }
  // Drawn after the strip, so an open card covers the banner.
  if (screen_ && screen_->visible) gui::UiOverlay::DrawOverlay(c, w, h);
}

}  // namespace rb
