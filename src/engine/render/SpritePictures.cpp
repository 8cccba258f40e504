/*
 * Draws a sprite by copying a cached layer and decides when to fill a new one. Draw rounds the
 * size to a step and looks for that key; failing that it stretches the newest picture of the same
 * sprite and tint or makes one within the frame's budget, and returns false when it can do
 * neither. NewFrame has to run once a frame: it refills the budget and moves the counter by which
 * sizes count as held and pictures as old.
 */
#include "engine/render/SpritePictures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Canvas.h"
#include "engine/render/VectorSprite.h"

namespace rb {

namespace {

// The sprite's extent in local units, with its lines' widths.
void LocalBounds(const VectorSprite& s, Vec2& lo, Vec2& hi) {
  // Inside out to start, so the first point replaces both corners. With no points lo stays above
  // hi, which Draw checks.
  lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  hi = {-lo.x, -lo.y};
  auto add = [&](Vec2 p, float r) {
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
  };
  for (const SpriteShape& sh : s.shapes) {
    if (sh.kind == SpriteShape::Kind::Circle) add(sh.center, sh.radius);
    for (Vec2 p : sh.linePoints) add(p, sh.lineWidth * 0.5f);
    for (Vec2 p : sh.mesh.points) add(p, 0);
  }
}

// Sizes in steps of 1/256 of an octave (0.27 %, under a pixel for any picture allowed): a
// picture is made at the size it is drawn and copied unstretched.
constexpr float kStepsPerOctave = 256.0f;
// 100 px per unit is log2 6.6439, times 256 is 1700.8, so step 1701, which StepSize turns back
// into about 100.05. Input must be above 0; Draw lets through nothing below 1.
int32_t SizeStep(float pxPerUnit) { return static_cast<int32_t>(std::lround(std::log2(pxPerUnit) * kStepsPerOctave)); }
float StepSize(int32_t step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

uint32_t Rgba(Color c) {
  return (static_cast<uint32_t>(c.R8()) << 24) | (static_cast<uint32_t>(c.G8()) << 16) |
         (static_cast<uint32_t>(c.B8()) << 8) | c.A8();
}

}  // namespace

size_t SpritePictures::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.sprite * 0x9E3779B97F4A7C15ull;
  for (uint64_t v : {static_cast<uint64_t>(k.shapes), static_cast<uint64_t>(k.tint),
                     static_cast<uint64_t>(static_cast<uint32_t>(k.sx)), static_cast<uint64_t>(static_cast<uint32_t>(k.sy))}) {
    h = (h ^ v) * 0x100000001B3ull;
  }
  return static_cast<size_t>(h ^ (h >> 29));
}

bool SpritePictures::Draw(Canvas& canvas, const VectorSprite& sprite, Vec2 screenPos, float angleDeg, Vec2 pixelScale,
                          Color tint, float alpha) {
  if (canvas.InLayer() || sprite.shapes.empty()) return false;
  if (!std::isfinite(screenPos.x) || !std::isfinite(screenPos.y) || !std::isfinite(angleDeg)) return false;
  const float ax = std::fabs(pixelScale.x), ay = std::fabs(pixelScale.y);
  if (!(ax >= 1.0f && ay >= 1.0f) || !std::isfinite(ax) || !std::isfinite(ay) || !(alpha > 0)) return false;
  bool tinted = false;
  for (const SpriteShape& sh : sprite.shapes) tinted = tinted || sh.tint;
  // A sprite without tinted shapes gets tint 0, so one picture serves it in any colour. Angle,
  // mirroring and alpha are left out because the copy applies them.
  const Key key{sprite.uid.value, static_cast<uint32_t>(sprite.shapes.size()), tinted ? Rgba(tint) : 0u,
                SizeStep(ax), SizeStep(ay)};
  auto live = [&](const Key& k) {
    auto i = pictures_.find(k);
    if (i != pictures_.end() && !canvas.IsLayer(i->second.layer)) {  // the device went, and its layers with it
      pixels_ -= static_cast<int64_t>(i->second.w) * i->second.h;
      pictures_.erase(i);
      i = pictures_.end();
    }
    return i;
  };
  auto it = live(key);
  if (it == pictures_.end()) {
    // A new size of a sprite already pictured is stretched from its newest picture until
    // the size has held for a frame.
    const auto asked = asked_.find(key);
    // Worked out before the next line stamps the current frame. Last asked in frame 10 and again
    // in 11 gives 11 >= 11: held. A second draw in the same frame counts as held too.
    const bool held = asked != asked_.end() && asked->second + 1 >= frame_;
    asked_[key] = frame_;
    const auto newest = newest_.find(key.Look());
    auto stretchFrom = newest == newest_.end() ? pictures_.end() : live(newest->second);
    // Stretched at most twice or half its size: further, a picture of its own is made.
    if (stretchFrom != pictures_.end() &&
        (std::abs(stretchFrom->first.sx - key.sx) > kStepsPerOctave || std::abs(stretchFrom->first.sy - key.sy) > kStepsPerOctave)) {
      stretchFrom = pictures_.end();
    }
    // Nothing to stretch means a first sight, or too big a change of size: then a picture is made
    // without waiting.
    if (stretchFrom != pictures_.end() && (!held || madeThisFrame_ >= limits_.newPerFrame)) {
      it = stretchFrom;
    }
  }
  if (it == pictures_.end()) {
    if (madeThisFrame_ >= limits_.newPerFrame) return false;
    const float qx = StepSize(key.sx), qy = StepSize(key.sy);
    Vec2 lo, hi;
    LocalBounds(sprite, lo, hi);
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return false;
    constexpr float kPad = 2.0f;  // the smoothed edges' fringe
    const float wf = (hi.x - lo.x) * qx + 2 * kPad, hf = (hi.y - lo.y) * qy + 2 * kPad;
    if (!(wf <= static_cast<float>(limits_.maxSide) && hf <= static_cast<float>(limits_.maxSide)) ||
        wf * hf > static_cast<float>(limits_.maxArea)) {
      return false;
    }
    Picture p;
    p.w = static_cast<int>(std::ceil(wf));
    p.h = static_cast<int>(std::ceil(hf));
    // A sprite from (-2,-0.5) to (2,0.5) at 64 px per unit makes a 260 x 68 picture with its
    // origin at (130, 34).
    p.origin = {kPad - lo.x * qx, kPad + hi.y * qy};  // local y runs up, the picture's down
    p.sx = qx;
    p.sy = qy;
    EvictFor(canvas, static_cast<int64_t>(p.w) * p.h);
    p.layer = canvas.CreateLayer(p.w, p.h, false);
    if (!p.layer) return false;
    if (!canvas.BeginLayer(p.layer)) {
      canvas.DestroyLayer(p.layer);
      return false;
    }
    DrawSprite(canvas, sprite, p.origin, 0, {qx, qy}, tint, 1.0f);
    canvas.EndLayer();
    ++madeThisFrame_;
    pixels_ += static_cast<int64_t>(p.w) * p.h;
    it = pictures_.emplace(key, p).first;
    newest_[key.Look()] = key;
    asked_.erase(key);
  }
  Picture& p = it->second;
  p.lastFrame = frame_;
  // Drawn at the nearest size step; stretched the rest of the way.
  const float fx = ax / p.sx, fy = ay / p.sy;
  // A picture of the key's own size is at most 0.14 % off and is copied at its whole-pixel size. A
  // 64 px per unit picture asked for at 80 has fx = 1.25, so 260 px wide becomes 325.
  const bool exact = std::fabs(fx - 1.0f) < 0.01f && std::fabs(fy - 1.0f) < 0.01f;
  const Vec2 size = exact ? Vec2{static_cast<float>(p.w), static_cast<float>(p.h)}
                          : Vec2{static_cast<float>(p.w) * fx, static_cast<float>(p.h) * fy};
  const Vec2 pivot = exact ? p.origin : Vec2{p.origin.x * fx, p.origin.y * fy};
  canvas.DrawLayerTurned(p.layer, pivot, size, screenPos, angleDeg, pixelScale.x < 0, pixelScale.y < 0, alpha);
  return true;
}

// In frame 12, a size last asked for in 11 is kept and one from 10 is dropped.
void SpritePictures::NewFrame() {
  ++frame_;
  madeThisFrame_ = 0;
  // Sizes not asked for since the last frame are forgotten.
  std::erase_if(asked_, [this](const auto& a) { return a.second + 1 < frame_; });
}

// Frees least recently used pictures until one more of `pixels` area fits both limits, or none is
// left. `newest_` may still name an evicted picture; Draw's lookup then finds nothing.
void SpritePictures::EvictFor(Canvas& canvas, int64_t pixels) {
  while (!pictures_.empty() && (static_cast<int>(pictures_.size()) >= limits_.maxPictures ||
                                pixels_ + pixels > limits_.maxPixels)) {
    auto oldest = pictures_.begin();
    for (auto i = pictures_.begin(); i != pictures_.end(); ++i) {
      if (i->second.lastFrame < oldest->second.lastFrame) oldest = i;
    }
    canvas.DestroyLayer(oldest->second.layer);
    pixels_ -= static_cast<int64_t>(oldest->second.w) * oldest->second.h;
    pictures_.erase(oldest);
  }
}

// With a null canvas the records go but no layer is destroyed. The frame counter carries on.
void SpritePictures::Clear(Canvas* canvas) {
  if (canvas) {
    for (auto& [key, p] : pictures_) canvas->DestroyLayer(p.layer);
  }
  pictures_.clear();
  newest_.clear();
  asked_.clear();
  pixels_ = 0;
}

}  // namespace rb
