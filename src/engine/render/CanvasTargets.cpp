// The canvas's targets and state: cached layers, clip rectangles and the global alpha.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "engine/render/Canvas.h"

namespace rb {

// An id is the slot's index plus one, which leaves 0 to mean no layer. A slot without a texture is
// free and counts as unknown. The pointer leads into the slot list, so do not keep it across
// CreateLayer or DestroyLayer.
Canvas::Layer* Canvas::FindLayer(LayerId id) {
  if (id <= 0 || id > static_cast<int>(layers_.size())) return nullptr;
  Layer& l = layers_[static_cast<size_t>(id - 1)];
  return l.texture ? &l : nullptr;
}

bool Canvas::IsLayer(LayerId id) const {
  return id > 0 && id <= static_cast<int>(layers_.size()) && layers_[static_cast<size_t>(id - 1)].texture != nullptr;
}

// Returns 0 on failure, which FindLayer never accepts as a layer.
LayerId Canvas::CreateLayer(int width, int height, bool opaque) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    log::Error("render: cannot make a {}x{} layer", width, height);
    return 0;
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!tex) {
    log::Error("render: cannot make a {}x{} layer: {}", width, height, SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  // Freed slots are reused first, so a destroyed layer's id can come back for a new one. The fresh
  // generation number tells the two apart when CopyBase compares bases.
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (!layers_[i].texture) {
      layers_[i] = {tex, width, height, opaque, {}, {}, 0, 0, nextGeneration_++};
      return static_cast<LayerId>(i + 1);
    }
  }
  layers_.push_back({tex, width, height, opaque, {}, {}, 0, 0, nextGeneration_++});
  return static_cast<LayerId>(layers_.size());
}

// On success the caller must finish with EndLayer. On failure the frame is still the target and
// the clip and alpha stacks are untouched.
bool Canvas::BeginLayer(LayerId id, Color clear) {
  Layer* l = FindLayer(id);
  if (!l) {
    log::Error("render: BeginLayer of unknown layer {}", id);
    return false;
  }
  if (activeLayer_) {
    log::Error("render: BeginLayer({}) while layer {} is being drawn; layers do not nest", id, activeLayer_);
    return false;
  }
  // Shapes queued so far belong to the frame, so they must be drawn before the target changes.
  Flush();
  if (SDL_SetRenderTarget(renderer_, l->texture) != 0) {
    log::Error("render: cannot draw into layer {}: {}", id, SDL_GetError());
    SDL_SetRenderTarget(renderer_, frameTarget_);
    return false;
  }
  // There is one saved copy of each piece of state, not a stack, which is why a second BeginLayer
  // is refused above.
  savedClips_ = clips_;
  savedAlphas_ = alphas_;
  savedAlpha_ = alpha_;
  alphas_.clear();
  alpha_ = 1.0f;  // the frame's fades are not baked into a cached layer
  activeLayer_ = id;
  ResetTargetState(l->w, l->h);
  SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), clear.A8());
  SDL_RenderClear(renderer_);
  return true;
}

// Finishes the drawing, refreshes what was derived from the layer's pixels, then restores the
// frame's state. Reading pixels back works on the current render target, so it has to happen
// before the target is switched.
void Canvas::EndLayer() {
  if (!activeLayer_) {
    log::Warn("render: EndLayer without BeginLayer");
    return;
  }
  Flush();
  Layer* l = FindLayer(activeLayer_);
  if (l) {
    // Stretched copies made from the old contents are dropped, and the new generation stops
    // CopyBase from treating the frame as already holding this picture.
    l->stretched.clear();
    l->stretchedW = l->stretchedH = 0;
    l->generation = nextGeneration_++;
  }
  if (l && !l->opaque) {
    Unpremultiply(*l);
  } else if (l && framePixels_) {
    l->pixels.resize(static_cast<size_t>(l->w) * static_cast<size_t>(l->h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, l->pixels.data(), l->w * 4) != 0) {
      l->pixels.clear();  // copied by SDL then
    }
  }
  activeLayer_ = 0;
  SDL_SetRenderTarget(renderer_, frameTarget_);
  // The target size goes back before ApplyClip runs, because ApplyClip compares the clip with it
  // to decide whether clipping is needed at all.
  targetW_ = frameW_;
  targetH_ = frameH_;
  clips_ = savedClips_;
  alphas_ = savedAlphas_;
  alpha_ = savedAlpha_;
  ApplyClip();
}

// Called from EndLayer while the layer is still the render target, which the readback depends on.
void Canvas::Unpremultiply(Layer& l) {
  // Blending into a transparent target leaves colours multiplied by their coverage; copied
  // out with ordinary blending they would be multiplied again, darkening soft edges. A
  // layer is drawn rarely, so it is put right once here, on the CPU.
  layerPixels_.resize(static_cast<size_t>(l.w) * static_cast<size_t>(l.h));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, layerPixels_.data(), l.w * 4) != 0) {
    log::Warn("render: cannot read layer pixels back ({}); its soft edges stay dark", SDL_GetError());
    l.pixels.clear();
    return;
  }
  for (uint32_t& p : layerPixels_) {
    const uint32_t a = p >> 24;
    // Zero alpha would divide by zero, and full alpha would leave the colour as it is.
    if (a == 0 || a == 255) continue;
    // Divides by the alpha, rounding to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128
    // = 128. The cap holds a channel that is larger than its alpha to 255.
    auto fix = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    p = (a << 24) | (fix((p >> 16) & 255) << 16) | (fix((p >> 8) & 255) << 8) | fix(p & 255);
  }
  if (SDL_UpdateTexture(l.texture, nullptr, layerPixels_.data(), l.w * 4) != 0) {
    log::Warn("render: cannot update layer pixels ({})", SDL_GetError());
    // Emptied so that pixels from an earlier drawing of the layer are not kept as if they were
    // current.
    l.pixels.clear();
    return;
  }
  // Headless frames copy layers themselves, from these.
  if (framePixels_) l.pixels = layerPixels_;
}

// Looks the layer up only for its size, then draws all of it through the overload with a source
// rectangle.
void Canvas::DrawLayer(LayerId id, const RectF& dst, float alpha) {
  const Layer* l = FindLayer(id);
  if (!l) {
    log::Error("render: DrawLayer of unknown layer {}", id);
    return;
  }
  DrawLayer(id, RectF(0, 0, static_cast<float>(l->w), static_cast<float>(l->h)), dst, alpha);
}

Canvas::Layer* Canvas::LayerToDraw(LayerId id, const char* what) {
  Layer* l = FindLayer(id);
  if (!l) {
    log::Error("render: {} of unknown layer {}", what, id);
    return nullptr;
  }
  // The active layer is the render target, and a texture cannot be read while it is being drawn
  // into.
  if (id == activeLayer_) {
    log::Error("render: layer {} cannot be drawn into itself", id);
    return nullptr;
  }
  return l;
}

void Canvas::DrawLayer(LayerId id, const RectF& src, const RectF& dst, float alpha) {
  Layer* l = LayerToDraw(id, "DrawLayer");
  if (!l) return;
  const float a = mathf::Clamp01(alpha * alpha_);
  if (a <= 0 || dst.Empty() || src.Empty() || !Visible({dst.x, dst.y}, {dst.Right(), dst.Bottom()})) return;
  // Shapes queued earlier must land underneath the copy, so they go out first.
  Flush();
  const SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                   static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
  // Tried before the pending clear is dealt with, because a layer covering the whole frame takes
  // the place of that clear.
  if (CopyBase(*l, id, s.x, s.y, s.w, s.h, dst, a)) {
    ++stats_.textureCopies;
    return;
  }
  if (!activeLayer_) ClearIfPending();
  MarkDrawn(dst.x, dst.y, dst.Right(), dst.Bottom());
  if (CopyIntoFrame(*l, s.x, s.y, s.w, s.h, dst.x, dst.y, dst.w, dst.h, 0, 0, 0, false, false, a,
                    !(l->opaque && a >= 1.0f))) {
    ++stats_.textureCopies;
    return;
  }
  // Rounded to the nearest level: an alpha of 0.5 becomes 128.
  SDL_SetTextureAlphaMod(l->texture, static_cast<uint8_t>(a * 255.0f + 0.5f));
  // An opaque layer at full alpha simply overwrites what is below; anything else has to be mixed
  // with it.
  SDL_SetTextureBlendMode(l->texture, l->opaque && a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopyF(renderer_, l->texture, &s, &d);
  ++stats_.textureCopies;
}

// The pivot is measured in the drawn size, not in layer pixels, and ends up at the given point.
// Positive angles turn counterclockwise on screen.
void Canvas::DrawLayerTurned(LayerId id, Vec2 pivot, Vec2 size, Vec2 at, float angleDeg, bool flipX, bool flipY,
                             float alpha) {
  Layer* l = LayerToDraw(id, "DrawLayerTurned");
  if (!l) return;
  const float a = mathf::Clamp01(alpha * alpha_);
  if (a <= 0 || !(size.x > 0) || !(size.y > 0)) return;
  // However it is turned, the picture stays within this distance of its pivot.
  const float rx = std::max(pivot.x, size.x - pivot.x), ry = std::max(pivot.y, size.y - pivot.y);
  // The distance from the pivot to the farthest corner: a 30 by 40 picture turned about its top
  // left corner reaches 50. The visibility test and the drawn area both use this square, whatever
  // the angle.
  const float reach = std::sqrt(rx * rx + ry * ry);
  if (!Visible({at.x - reach, at.y - reach}, {at.x + reach, at.y + reach})) return;
  Flush();
  if (!activeLayer_) ClearIfPending();
  MarkDrawn(at.x - reach, at.y - reach, at.x + reach, at.y + reach);
  // Flipping mirrors the picture inside its rectangle, so the pivot is mirrored along with it: at
  // 10 of a width of 30 it moves to 20.
  const float cx = flipX ? size.x - pivot.x : pivot.x, cy = flipY ? size.y - pivot.y : pivot.y;
  const SDL_FRect d{at.x - cx, at.y - cy, size.x, size.y};
  // Whole turns come down to 0, so an unflipped picture at 360 degrees takes the plain copy below.
  const float turn = std::fmod(angleDeg, 360.0f);
  if (CopyIntoFrame(*l, 0, 0, l->w, l->h, d.x, d.y, d.w, d.h, turn == 0 ? 0.0f : -turn, cx, cy, flipX, flipY, a, true)) {
    ++stats_.textureCopies;
    return;
  }
  SDL_SetTextureAlphaMod(l->texture, static_cast<uint8_t>(a * 255.0f + 0.5f));
  SDL_SetTextureBlendMode(l->texture, SDL_BLENDMODE_BLEND);
  if (turn == 0 && !flipX && !flipY) {
    SDL_RenderCopyF(renderer_, l->texture, nullptr, &d);
  } else {
    const SDL_FPoint centre{cx, cy};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on screen.
    SDL_RenderCopyExF(renderer_, l->texture, nullptr, &d, -turn, &centre, static_cast<SDL_RendererFlip>(flip));
  }
  ++stats_.textureCopies;
}

// Copies an opaque layer straight into the frame's memory in place of the clear. It applies only
// when the layer covers the whole unclipped frame at its own scale, nothing has replaced the
// pending clear, and the layer's CPU pixels are complete. Otherwise it returns false before
// changing anything, and DrawLayer takes its usual route.
bool Canvas::CopyBase(Layer& l, LayerId id, int sx, int sy, int sw, int sh, const RectF& dst, float alpha) {
  const RectF whole(0, 0, static_cast<float>(frameW_), static_cast<float>(frameH_));
  if (!pendingClear_ || activeLayer_ || !framePixels_ || !l.opaque || alpha < 1.0f || !(dst == whole) ||
      sw != frameW_ || sh != frameH_ || !(clips_.back() == whole) || sx < 0 || sy < 0 || sx + sw > l.w ||
      sy + sh > l.h || l.pixels.size() != static_cast<size_t>(l.w) * static_cast<size_t>(l.h)) {
    return false;
  }
  // The base counts as the same only with equal id, generation and offset, so a redrawn or
  // scrolled layer is copied in full.
  const FrameBase base{id, l.generation, sx, sy};
  // The frame still holds the last one: where it drew nothing over the same base, the
  // base's pixels are there already.
  const bool onlyDrawn = lastHasBase_ && lastBase_ == base;
  // SDL may still hold queued commands for the frame; they must run before its pixels are written
  // directly, or they would land on top later.
  SDL_RenderFlush(renderer_);
  uint32_t* frame = static_cast<uint32_t*>(framePixels_->pixels);
  const int64_t pitch = framePixels_->pitch / 4;
  for (int y = 0; y < frameH_; ++y) {
    uint32_t* out = frame + y * pitch;
    const uint32_t* in = l.pixels.data() + static_cast<int64_t>(sy + y) * l.w + sx;
    if (!onlyDrawn) {
      std::memcpy(out, in, static_cast<size_t>(frameW_) * 4);
      continue;
    }
    const uint8_t* tiles = drawnBefore_.data() + static_cast<ptrdiff_t>(y / kTile) * tilesW_;
    // Neighbouring marked tiles are joined into one copy: if tiles 2 and 3 are marked, the copy
    // runs from 2 * kTile up to 4 * kTile.
    for (int tx = 0; tx < tilesW_;) {
      if (!tiles[tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tilesW_ && tiles[end]) ++end;
      // The frame may end partway through the last tile, so the right end is held to the frame's
      // width.
      const int x0 = tx * kTile, x1 = std::min(end * kTile, frameW_);
      std::memcpy(out + x0, in + x0, static_cast<size_t>(x1 - x0) * 4);
      tx = end;
    }
  }
  // Every pixel now comes from the base, so the clear is no longer needed. The base is recorded
  // for later comparison.
  pendingClear_ = false;
  hasBase_ = true;
  base_ = base;
  return true;
}

// The slot is emptied, not removed, so the ids of the other layers stay valid. An unknown id is
// ignored.
void Canvas::DestroyLayer(LayerId id) {
  Layer* l = FindLayer(id);
  if (!l) return;
  // Ending the layer first restores the frame as the target and its saved state before the texture
  // goes away.
  if (id == activeLayer_) EndLayer();
  Flush();  // queued copies may still refer to it
  SDL_DestroyTexture(l->texture);
  *l = {};
}

// FrameClip rounds in the same way for the CPU fills, so the two must be changed together or fills
// and SDL copies would be cut at different pixels.
void Canvas::ApplyClip() {
  const RectF& c = clips_.back();
  if (c == RectF(0, 0, static_cast<float>(targetW_), static_cast<float>(targetH_))) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Both edges are rounded, not the width, so neighbouring clips meet without a gap. From 10.4
  // with width 5.2 the edges become 10 and 16, while rounding the width alone would end at 15.
  const int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
  const int x1 = static_cast<int>(std::lround(c.Right())), y1 = static_cast<int>(std::lround(c.Bottom()));
  // An empty clip draws nothing: every draw checks it before reaching SDL.
  const SDL_Rect r{x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  SDL_RenderSetClipRect(renderer_, &r);
}

// The queued shapes were made under the old clip, so they are flushed before it changes.
// Intersecting means that a nested clip can only shrink the area.
void Canvas::PushClip(const RectF& r) {
  Flush();
  clips_.push_back(RectF::Intersect(clips_.back(), r));
  ApplyClip();
}

void Canvas::PopClip() {
  // The bottom entry stays, because the current clip is read from the back of the stack without
  // checking for emptiness.
  if (clips_.size() <= 1) {
    if (!warnedStacks_) {
      warnedStacks_ = true;
      log::Warn("render: PopClip without PushClip");
    }
    return;
  }
  Flush();
  clips_.pop_back();
  ApplyClip();
}

// Alphas multiply, so 0.5 inside 0.5 gives 0.25. The old value is stored because dividing could
// not bring it back after a push of 0.
void Canvas::PushAlpha(float alpha) {
  alphas_.push_back(alpha_);
  alpha_ *= mathf::Clamp01(alpha);
}

void Canvas::PopAlpha() {
  if (alphas_.empty()) {
    // Shares its flag with PopClip, so only the first unbalanced pop of either kind is logged.
    if (!warnedStacks_) {
      warnedStacks_ = true;
      log::Warn("render: PopAlpha without PushAlpha");
    }
    return;
  }
  alpha_ = alphas_.back();
  alphas_.pop_back();
}

}  // namespace rb
