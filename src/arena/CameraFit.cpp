#include "arena/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "arena/ArenaUtil.h"
#include "arena/CameraShakeController.h"
#include "core/Log.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

void KeepWidthCamera::ScaleCamera() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float aspect = arena::ScreenAspect();
  if (aspect <= 0) return;
  cam->orthographicSize = baseSize * 1.7777778f / aspect;
}

CameraFrame FitFrame(const ArenaFrame& arena, Vec2 screen, const ScreenRoom& roomAsked) {
  const float fw = 2 * arena.halfSize.x, fh = 2 * arena.halfSize.y, floor = arena.floorDepth;
  if (fw <= 0 || fh <= 0 || screen.x <= 0 || screen.y <= 0) return {arena.center, arena.halfSize.y};
  ScreenRoom room = roomAsked;
  const float freeW = screen.x - room.left - room.right, freeH = screen.y - room.top;
  if (freeW < 1 || freeH - room.bottom < 1) room = {};  // nothing sensible left: the whole screen
  const float w = screen.x - room.left - room.right, h = screen.y - room.top;
  // Pixels per world unit: the frame as wide as the free part, or as tall; when the floor
  // line would end up under the bottom buttons, the frame rises and the earth below shows.
  float tall = h / fh;
  if (floor * tall < room.bottom && fh > floor) tall = (h - room.bottom) / (fh - floor);
  const float k = std::max(1e-3f, std::min(w / fw, tall));
  const float bottom = std::min(screen.y, screen.y - room.bottom + floor * k);  // the frame's lower edge, px
  const Vec2 middle{room.left + w / 2, bottom - arena.halfSize.y * k};          // the frame's middle, px
  // Screen right is world -z, screen down is world -y.
  CameraFrame f;
  f.orthoSize = screen.y / (2 * k);
  f.center = {arena.center.x + (middle.x - screen.x / 2) / k, arena.center.y + (middle.y - screen.y / 2) / k};
  return f;
}

void FitArenaCamera::Refit(bool immediate, float dt) {
  if (arena.halfSize.x <= 0 || arena.halfSize.y <= 0) return;  // no frame given yet
  const Vec2 screen = arena::ScreenPixels();
  const CameraFrame target = FitFrame(arena, screen, room ? room(screen) : ScreenRoom{});
  if (immediate || screen.x != screen_.x || screen.y != screen_.y || shown_.orthoSize <= 0) {
    shown_ = target;
  } else {
    const float a = easeTime > 0 ? 1 - std::exp(-dt / easeTime) : 1.0f;
    shown_.orthoSize += (target.orthoSize - shown_.orthoSize) * a;
    shown_.center = shown_.center + (target.center - shown_.center) * a;
    // Close enough is there: no endless creeping by a thousandth of a pixel.
    if (std::fabs(target.orthoSize - shown_.orthoSize) < 1e-4f && (target.center - shown_.center).Length() < 1e-4f) {
      shown_ = target;
    }
  }
  screen_ = screen;
  Apply();
}

void FitArenaCamera::OnFrame() { Refit(false, world().time().unscaledDeltaTime()); }

void FitArenaCamera::Apply() {
  if (Camera* cam = GetComponent<Camera>()) cam->orthographicSize = shown_.orthoSize;
  Vec3 rest = transform().position();
  CameraAnchor* anchor = GetComponent<CameraAnchor>();
  if (anchor && anchor->started()) rest = anchor->rest;
  const Vec3 fitted{rest.x, shown_.center.y, shown_.center.x};
  const Vec3 move = fitted - rest;
  if (move.SqrLength() < 1e-12f) return;
  // The camera keeps its shake offset from the rest place; both move together.
  if (anchor && anchor->started()) anchor->rest = fitted;
  transform().SetPosition(transform().position() + move);
}

float CameraPerspectiveHelper::GetHalfSizeHeight() const {
  const float x = transform().position().x;
  return -x * std::tan(fieldOfView * 0.5f * kDeg2Rad);
}

float CameraPerspectiveHelper::GetHalfSizeWidth() const { return GetHalfSizeHeight() * arena::ScreenAspect(); }

Vec2 CameraPerspectiveHelper::WorldToScenePoint(const Vec3& p) const {
  const float h = GetHalfSizeHeight(), w = GetHalfSizeWidth();
  const Vec2 px = arena::ScreenPixels();
  if (w <= 0 || h <= 0) return {};
  return {std::fabs(p.z - w) * px.x / (2 * w), std::fabs(p.y + h) * px.y / (2 * h)};
}

void CameraPerspectiveHelper::OnStart() {
  if (testPoint) {
    Vec2 s = WorldToScenePoint(testPoint->position());
    log::Debug("Camera view {} x {} (half sizes); test point on screen at {}, {}", GetHalfSizeWidth(),
               GetHalfSizeHeight(), s.x, s.y);
  }
}

}  // namespace rb
