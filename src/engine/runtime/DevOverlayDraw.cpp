// The developer tools' panels: the frame figures, the on-screen log and the notice. They
// are small cards in the night-blue of the heads-up display, scaled with the screen's
// height like everything else (sizes below are for a 720 px screen); the log's text is
// smaller than a player's screens allow, to fit thirty lines.
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/render/Canvas.h"
#include "engine/runtime/DevOverlay.h"
#include "engine/scene/World.h"

namespace rb {

namespace {

const Color kCard = Color::Rgb255(0x1E, 0x22, 0x33, 220);
const Color kLogCard = Color::Rgb255(0x1E, 0x22, 0x33, 170);  // the fight shows through
const Color kText = Color::White();
const Color kQuiet = Color::Rgb255(178, 188, 214);
const Color kGood = Color::Rgb255(76, 200, 90);
const Color kWarn = Color::Rgb255(255, 196, 37);
const Color kBad = Color::Rgb255(232, 72, 64);

Color LevelColor(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return kQuiet;
    case LogLevel::Warning: return kWarn;
    case LogLevel::Error: return Color::Rgb255(255, 110, 96);
    default: return kText;
  }
}

// One line of text as the panel shows it: line breaks and tabs as spaces.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return out;
}

TextStyle Style(float px, Color color, bool bold = false) {
  TextStyle st;
  st.size = CrispTextSize(px);
  st.color = color;
  st.bold = bold;
  return st;
}

}  // namespace

void DevOverlay::DrawFigures(Canvas& c, float, float h) {
  const float s = h / 720.0f;
  // The texts change four times a second: readable, and each new text is drawn afresh
  // (every frame, that would cost more than the rest of the tools together).
  if (figuresShownAt_ < 0 || world().time().realtimeSinceStartup() - figuresShownAt_ >= 0.25) {
    figuresShownAt_ = world().time().realtimeSinceStartup();
    const FrameFigures& f = figures();
    figureTexts_[0] = fmt::format("{:.0f} fps", f.fps);
    figureTexts_[1] = fmt::format("frame {:.1f} ms   worst {:.1f} ms", f.lastFrameMs, f.worstFrameMs);
    figureTexts_[2] = fmt::format("physics {:.2f} ms a step, {} steps", f.physicsStepMs, f.physicsSteps);
    figureTexts_[3] = fmt::format("bodies {} ({} awake)", f.bodies, f.awakeBodies);
    fpsColor_ = f.fps >= 55 ? kGood : f.fps >= 30 ? kWarn : kBad;
    slowFrame_ = f.worstFrameMs > 33.4f;  // a frame the eye sees stutter
  }
  const TextStyle big = Style(26 * s, fpsColor_, true);
  const TextStyle small = Style(17 * s, kText);
  float width = c.MeasureText(figureTexts_[0], big).x;
  for (int i = 1; i < 4; ++i) width = std::max(width, c.MeasureText(figureTexts_[i], small).x);
  const float pad = 10 * s, lineH = 22 * s;
  const RectF card{10 * s, 10 * s, width + 2 * pad, 34 * s + 3 * lineH + pad};
  c.FillRoundedRect(card, 12 * s, kCard);
  c.Text(figureTexts_[0], {card.x + pad, card.y + 6 * s}, big);
  for (int i = 1; i < 4; ++i) {
    TextStyle st = small;
    if (i == 1 && slowFrame_) st.color = kWarn;
    c.Text(figureTexts_[i], {card.x + pad, card.y + 36 * s + (i - 1) * lineH}, st);
  }
  figuresBottom_ = card.Bottom();
}

void DevOverlay::DrawLog(Canvas& c, float w, float h) {
  const float s = h / 720.0f;
  const float pad = 10 * s, lineH = 17 * s;
  const float top = showFps ? figuresBottom_ + 8 * s : 10 * s;
  const float height = std::min(h - top - 10 * s, 26 * s + kLogLines * lineH + pad);
  logRect_ = {10 * s, top, std::min(w - 20 * s, std::max(0.6f * w, 760 * s)), height};
  c.FillRoundedRect(logRect_, 12 * s, kLogCard);

  const std::vector<log::History::Line> lines = ShownLogLines();
  const size_t kept = history().size();
  std::string head = fmt::format("Log: {} lines kept", kept);
  if (logScroll_ > 0) head += fmt::format(", {} back from the newest", logScroll_);
  head += "  (Page Up / Page Down, wheel)";
  c.Text(head, {logRect_.x + pad, logRect_.y + 6 * s}, Style(15 * s, kQuiet, true));

  c.PushClip({logRect_.x + pad, logRect_.y + 24 * s, logRect_.w - 2 * pad, logRect_.h - 24 * s - pad / 2});
  const TextStyle base = Style(14 * s, kText);
  float y = logRect_.y + 26 * s;
  for (const log::History::Line& l : lines) {
    TextStyle st = base;
    st.color = LevelColor(l.level);
    c.Text(OneLine(l.text), {logRect_.x + pad, y}, st);
    y += lineH;
  }
  c.PopClip();
}

void DevOverlay::DrawNotice(Canvas& c, float w, float h) {
  const float s = h / 720.0f;
  if (recordingFromWindow_ && recorder_.recording()) {
    // A red dot and the count, top right, while a window records (never in the pictures).
    const Vec2 dot{w - 24 * s, 24 * s};
    c.FillCircle(dot, 8 * s, kBad);
    TextStyle st = Style(17 * s, kText, true);
    st.h = Align::Right;
    st.v = Align::Middle;
    c.Text(fmt::format("REC {}", recorder_.framesAdded()), {dot.x - 14 * s, dot.y}, st);
  }
  if (notice_.empty()) return;
  TextStyle st = Style(20 * s, kText);
  st.h = Align::Center;
  st.v = Align::Middle;
  const Vec2 size = c.MeasureText(notice_, st);
  const float pad = 14 * s;
  const float cardW = std::min(w - 20 * s, size.x + 2 * pad);
  const RectF card{(w - cardW) * 0.5f, 60 * s, cardW, size.y + 2 * pad};
  c.FillRoundedRect(card, 14 * s, kCard);
  c.PushClip(card);
  c.Text(notice_, card.Center(), st);
  c.PopClip();
}

}  // namespace rb
