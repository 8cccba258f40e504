/*
 * Draws and lays out the widgets of the spending screens. Layout sizes are in reference pixels,
 * while Draw works in canvas pixels taken from rect() and scales its constants by pixelScale(), so
 * positions used in both must agree. Callers set public fields such as `selected`, `base` or
 * `outfit`, and the next PlaceChildren or Draw picks them up. Two widgets keep state of their own:
 * HoldButton tracks whether it is held and for how long, and TalentTree caches the columns and
 * rows that Arrange works out, which must happen before its nodes are placed.
 */
#include "ui/ShopWidgets.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Canvas.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/View2D.h"
#include "engine/runtime/Renderers.h"
#include "engine/ui/Paint.h"
#include "engine/ui/Root.h"
#include "progression/OutfitData.h"
#include "ui/StickShopDisplayController.h"

namespace rb::screens {

namespace {

// In reference pixels; users multiply it by pixelScale().
constexpr float kCardRadius = 16;

// Grows the rectangle by the same margin on all four sides, so the size gains it twice: x 10 and
// width 100, grown by 3, become 7 and 106.
RectF Inflate(const RectF& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// The widget's size in reference px.
Vec2 RefSize(const gui::Widget& w) {
  // The floor keeps a zero scale from dividing by zero. At scale 1.5 a widget 300 pixels wide
  // counts as 200.
  const float ps = std::max(w.pixelScale(), 1e-3f);
  return {w.rect().w / ps, w.rect().h / ps};
}

}  // namespace

// ---------------------------------------------------------------- item card

ItemCard::ItemCard(std::string n) : Button(std::move(n), "", gui::ButtonKind::Custom), face(gui::CurrentTheme().cardInset) {
  // The button's own label is hidden; the card's text is the separate caption.
  label().visible = false;
  icon_ = &Add<gui::Icon>();
  // picture_ points at whichever widget fills the picture area, and PlaceChildren lays out only
  // that one.
  picture_ = icon_;
  caption_ = &Add<gui::Label>();
  caption_->bold = true;
  caption_->size = 26;
  captionIcon_ = &Add<gui::Icon>();
  captionIcon_->visible = false;
  tick_ = &Add<gui::Icon>("", "icon-check");
}

void ItemCard::SetPicture(std::unique_ptr<gui::Widget> picture) {
  if (!picture) return;
  // The default icon is hidden, not removed, so the reference pictureIcon() returns stays valid.
  icon_->visible = false;
  picture_ = &AddChild(std::move(picture));
}

float ItemCard::FocusRadius() const { return kCardRadius * pixelScale(); }

void ItemCard::PlaceChildren() {
  const Vec2 size = RefSize(*this);
  // The picture takes what the caption line leaves.
  const float pictureH = std::max(0.0f, size.y - 62);
  picture_->layout = gui::Layout::At(0.5f, 0, {std::max(0.0f, size.x - 24), pictureH}, {0, 12});
  const bool withIcon = captionIcon_->visible;
  const float line = 34;
  if (withIcon) {
    // The icon's centre is 16 + 11 = 27 above the bottom edge and the caption's is 10 + 17 = 27,
    // so the two line up.
    captionIcon_->layout = gui::Layout::At(0, 1, {22, 22}, {10, -16});
    caption_->layout = gui::Layout::At(0, 1, {std::max(0.0f, size.x - 40), line}, {36, -10});
    caption_->h = Align::Left;
  } else {
    caption_->layout = gui::Layout::At(0.5f, 1, {std::max(0.0f, size.x - 16), line}, {0, -10});
    caption_->h = Align::Center;
  }
  tick_->visible = ticked;
  // The centre lands 13 + 10 = 23 in from the top and right edges, where Draw paints the disc
  // behind it; move both together.
  tick_->layout = gui::Layout::At(1, 0, {20, 20}, {-13, 13});
  tick_->color = Color::White();
}

void ItemCard::Draw(gui::DrawContext& ctx) {
  const gui::Theme& t = ctx.theme;
  const float ps = pixelScale();
  const RectF& r = rect();
  const float rad = kCardRadius * ps;
  Canvas& c = ctx.canvas;
  // Painted from the widest ring to the narrowest, each over the last, and the face then covers
  // the middle so that only the rim and glow remain.
  if (selected) {
    // A soft glow widening out from a solid rim.
    c.FillRoundedRect(Inflate(r, 10 * ps), rad + 10 * ps, t.coin.WithAlpha(0.14f));
    c.FillRoundedRect(Inflate(r, 6 * ps), rad + 6 * ps, t.coin.WithAlpha(0.3f));
    c.FillRoundedRect(Inflate(r, 3 * ps), rad + 3 * ps, t.coin);
  }
  // The tints add up: selection first, then either pressed or hovered, with pressed winning, then
  // dimming on top of whatever resulted.
  Color f = face;
  if (selected) f = gui::Tint(f, 0.12f);
  if (pressed()) f = gui::Tint(f, -0.15f);
  else if (root() && root()->hovered() == this) f = gui::Tint(f, 0.08f);
  if (dimmed) f = gui::Tint(f, -0.3f);
  c.FillRoundedRect(r, rad, f);
  if (ticked) {
    const Vec2 at{r.Right() - 23 * ps, r.y + 23 * ps};
    c.FillCircle(at, 16 * ps, t.primary);
  }
}

void ItemCard::DrawOver(gui::DrawContext& ctx) { Button::DrawOver(ctx); }

// ---------------------------------------------------------------- two-part bar

void TwoPartBar::Draw(gui::DrawContext& ctx) {
  const RectF& r = rect();
  if (r.Empty()) return;
  Canvas& c = ctx.canvas;
  // Half the height as radius gives the bar fully round ends.
  const float rad = r.h * 0.5f;
  c.FillRoundedRect(r, rad, ctx.theme.cardInset);
  auto part = [&](float v, Color col) {
    // NaN and infinity count as an empty bar; clamp alone would let NaN through.
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    if (v <= 0.001f) return;
    // A part is never narrower than the bar is high, so its round ends keep their shape: 0.02 of a
    // bar 200 by 10 would be 4 wide and is drawn 10 wide.
    c.FillRoundedRect({r.x, r.y, std::max(r.h, r.w * v), r.h}, rad, col);
  };
  // Values closer than 0.0001 are drawn as one part, so no sliver of the gain colour shows.
  if (!showUpgraded || std::fabs(upgraded - base) < 1e-4f) {
    part(showUpgraded ? upgraded : base, baseColor);
  } else if (upgraded > base) {
    // The longer part goes down first and the shorter covers its start. With base 0.4 and upgraded
    // 0.6, the gain colour stays visible from 0.4 to 0.6.
    part(upgraded, gainColor);  // the gain shows past the base
    part(base, baseColor);
  } else {
    part(base, baseColor.WithAlpha(baseColor.a * 0.35f));  // what the upgrades took away
    part(upgraded, baseColor);
  }
}

// ---------------------------------------------------------------- preview stage

void ShopPreviewStage::Draw(gui::DrawContext& ctx) {
  const RectF& r = rect();
  if (r.Empty()) return;
  Canvas& c = ctx.canvas;
  const float ps = pixelScale();
  const float rad = 18 * ps;
  // A backdrop of its own: the stickman reads against a calm, lighter blue.
  c.FillRoundedRect(r, rad, Color::Rgb255(58, 72, 110));
  // Canvas pixels per world unit: a card 300 high showing 3 units gives 100. The floor of 0.5
  // keeps a zero worldHeight from dividing by zero.
  const float ppu = r.h / std::max(0.5f, worldHeight);
  const Vec2 feet{r.x + std::clamp(r.w * 0.36f, 110 * ps, 230 * ps), r.y + r.h * 0.84f};
  const RectF floor{r.x, feet.y, r.w, r.Bottom() - feet.y};
  c.FillRoundedRect(floor, rad, Color::Rgb255(36, 44, 70));
  // Squares off the floor's upper corners, which the rounded rectangle above left cut away; the
  // lower ones stay round to follow the card.
  c.FillRect({floor.x, floor.y, floor.w, std::min(rad, floor.h)}, Color::Rgb255(36, 44, 70));
  c.FillRect({floor.x, floor.y, floor.w, std::max(1.0f, 3 * ps)}, Color::Rgb255(96, 112, 160));
  StickShopDisplayController* d = display.Get();
  // Without a shown preview the card still has its backdrop and floor.
  if (!d || !d->IsShown()) return;
  // A view of the whole canvas whose scale and centre put the stage's floor at `feet`.
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Vec3 stage = d->stagePosition;
  const Vec2 centre{stage.z + (feet.x - w * 0.5f) / ppu, stage.y + (feet.y - h * 0.5f) / ppu};
  // The view spans the whole canvas, so its half height is h / (2 * ppu); at 600 pixels and 100
  // per unit that is 3 units.
  View2D view(centre, h / (2 * ppu), w, h);
  // The clip keeps shots and costume parts from painting outside the card.
  c.PushClip(r);
  RenderSystem::Get().DrawRegion(c, view, d->StageRegion(), ctx.sprites);
  c.PopClip();
}

// ---------------------------------------------------------------- dressed stickman

void OutfitPicture::Draw(gui::DrawContext& ctx) {
  const RectF& r = rect();
  if (r.Empty()) return;
  Canvas& c = ctx.canvas;
  const StandingPose p;
  // 2.0 world units tall (the head's top at 1.8) fitted into the rectangle, feet at its bottom.
  const float ppu = std::min(r.h / 2.0f, r.w / 1.1f);
  // The lift of 0.08 units is half the 0.16 stroke width, which leaves room for the thickness of
  // the lines at the feet.
  const Vec2 base{r.x + r.w * 0.5f, r.Bottom() - 0.08f * ppu};
  // World y points up and canvas y down, hence the minus.
  auto at = [&](Vec2 w) { return Vec2{base.x + w.x * ppu, base.y - w.y * ppu}; };
  auto pieces = [&](bool front) {
    // With no outfit or no sprite library the bare body is still drawn; a piece whose sprite is
    // not found is skipped alone.
    if (!outfit || !ctx.sprites) return;
    for (const CostumePiece& piece : outfit->pieces) {
      if (piece.front != front) continue;
      const VectorSprite* s = ctx.sprites->Find(piece.sprite);
      if (!s) continue;
      const CostumePose pose = PlaceCostumePiece(piece, StandingFrame(p, piece.anchor));
      DrawSprite(c, *s, at(pose.position), pose.angleDeg, pose.scale * ppu);
    }
  };
  // Back pieces, then the body, then the front pieces: the order of painting is what puts a piece
  // behind or before the figure.
  pieces(false);
  const float lw = 0.16f * ppu;
  const Vec2 lines[][3] = {{p.neck, p.hipTop, p.hipBottom}, {p.neck, p.elbowR, p.handR}, {p.neck, p.elbowL, p.handL},
                           {p.hipBottom, p.kneeR, p.ankleR}, {p.hipBottom, p.kneeL, p.ankleL}};
  for (const auto& l : lines) {
    c.Line(at(l[0]), at(l[1]), lw, body);
    c.Line(at(l[1]), at(l[2]), lw, body);
  }
  c.Line(at(p.ankleR), at(p.toeR), lw, body);
  c.Line(at(p.ankleL), at(p.toeL), lw, body);
  c.FillCircle(at(p.head), 0.2f * ppu, body);
  pieces(true);
}

// ---------------------------------------------------------------- hold button

void HoldButton::Hold(bool on) {
  // Repeated calls with the same value stop here, so onHold hears only changes, and the handlers
  // below may call Hold freely.
  if (on == held_) return;
  held_ = on;
  if (onHold) onHold(on);
}

void HoldButton::PointerDown(Vec2 p) {
  Button::PointerDown(p);
  if (EnabledInTree()) Hold(true);
}

void HoldButton::PointerUp(Vec2 p, bool inside) {
  Button::PointerUp(p, inside);
  // While a key burst runs, letting go of the pointer does not end the hold; Update does when the
  // time is up.
  if (burst_ <= 0) Hold(false);
}

void HoldButton::PointerCancel() {
  Button::PointerCancel();
  if (burst_ <= 0) Hold(false);
}

void HoldButton::Activate() {
  Button::Activate();
  if (!EnabledInTree()) return;
  // The burst starts over at each activation. With 0.4 s and updates of 0.15 s it falls to 0.25,
  // 0.10, then below zero, and the third update lets go.
  burst_ = keyBurst;
  Hold(true);
}

void HoldButton::Update(float dt) {
  Button::Update(dt);
  if (burst_ > 0) {
    burst_ -= dt;
    // A pointer still pressing the button keeps the hold after the burst has run out.
    if (burst_ <= 0 && !pressed()) Hold(false);
  }
  // A button disabled while held lets go at once, without waiting for a release.
  if (!EnabledInTree()) Hold(false);
}

// ---------------------------------------------------------------- talent tree

void TalentTree::Arrange() {
  const size_t n = nodes.size();
  columns_.assign(n, -1);
  // Depth: one more than the deepest prerequisite (requirements never loop in the content;
  // a loop is cut at the node count).
  for (size_t pass = 0; pass <= n; ++pass) {
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
      int depth = 0;
      for (int req : nodes[i].prerequisites) {
        // Indices outside the branch are ignored here and in the row pass, so a node with only
        // such prerequisites lands in column 0.
        if (req >= 0 && static_cast<size_t>(req) < n) depth = std::max(depth, std::max(0, columns_[req]) + 1);
      }
      depth = std::min(depth, static_cast<int>(n));
      if (depth != columns_[i]) {
        columns_[i] = depth;
        changed = true;
      }
    }
    if (!changed) break;
  }
  int columnCount = 0;
  for (int c : columns_) columnCount = std::max(columnCount, c + 1);
  columnSizes_.assign(static_cast<size_t>(columnCount), 0);
  rows_.assign(n, 0);
  // Column by column, nodes ordered by the mean row of what they need, so links cross little.
  for (int col = 0; col < columnCount; ++col) {
    std::vector<std::pair<float, size_t>> order;
    for (size_t i = 0; i < n; ++i) {
      if (columns_[i] != col) continue;
      float sum = 0;
      int count = 0;
      for (int req : nodes[i].prerequisites) {
        if (req >= 0 && static_cast<size_t>(req) < n) {
          sum += static_cast<float>(rows_[req]);
          ++count;
        }
      }
      // Needing rows 0 and 1 gives 0.5, which sorts before a node needing row 2. A node without
      // prerequisites uses its position so far, which keeps the given order.
      order.push_back({count ? sum / static_cast<float>(count) : static_cast<float>(order.size()), i});
    }
    // The sort is stable, so nodes with equal means keep the order they have in `nodes`.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < order.size(); ++k) rows_[order[k].second] = static_cast<int>(k);
    columnSizes_[static_cast<size_t>(col)] = static_cast<int>(order.size());
  }
}

void TalentTree::PlaceChildren() {
  const Vec2 size = RefSize(*this);
  const int columns = static_cast<int>(columnSizes_.size());
  // Columns sit maxColumnPitch apart unless the width is too small. With nodes 112 wide and 3
  // columns, a width of 600 allows 244 and is held to 190; a width of 400 gives 144.
  const float pitch = columns > 1 ? std::min(maxColumnPitch, (size.x - nodeSize.x) / static_cast<float>(columns - 1)) : 0;
  const float left = (size.x - (nodeSize.x + pitch * static_cast<float>(std::max(0, columns - 1)))) * 0.5f;
  for (size_t i = 0; i < nodes.size(); ++i) {
    gui::Widget* w = nodes[i].widget;
    if (!w) continue;
    // Reads what Arrange stored for this index, so Arrange must run again whenever `nodes` changes
    // size.
    const int inColumn = columnSizes_.empty() ? 1 : columnSizes_[static_cast<size_t>(columns_[i])];
    // The centre of the node, with the column balanced about the middle: two nodes at a pitch of
    // 136 sit 68 above and 68 below it.
    const float y = size.y * 0.5f + (static_cast<float>(rows_[i]) - (static_cast<float>(inColumn) - 1) * 0.5f) * rowPitch;
    w->layout = gui::Layout::At(0, 0, nodeSize, {left + pitch * static_cast<float>(columns_[i]), y - nodeSize.y * 0.5f});
  }
}

void TalentTree::Draw(gui::DrawContext& ctx) {
  // The links, under the nodes. The nodes were laid out last frame, like the links follow.
  Canvas& c = ctx.canvas;
  const float ps = pixelScale();
  const gui::Theme& t = ctx.theme;
  for (const Node& node : nodes) {
    if (!node.widget || !node.widget->visible) continue;
    for (size_t k = 0; k < node.prerequisites.size(); ++k) {
      const int req = node.prerequisites[k];
      if (req < 0 || static_cast<size_t>(req) >= nodes.size() || !nodes[req].widget) continue;
      const RectF& a = nodes[req].widget->rect();
      const RectF& b = node.widget->rect();
      // A `met` list shorter than the prerequisites leaves the remaining links unlit.
      const bool lit = k < node.met.size() && node.met[k];
      // Runs from the middle of the prerequisite's right edge to the middle of the node's left
      // edge, since prerequisites stand in columns further left.
      c.Line({a.Right(), a.y + a.h * 0.5f}, {b.x, b.y + b.h * 0.5f}, (lit ? 7 : 5) * ps,
             lit ? t.primary : t.cardInset.WithAlpha(0.9f));
    }
  }
}

}  // namespace rb::screens
