#include "arena/CameraFit.h"

#include <cmath>

#include "arena/ArenaUtil.h"
#include "core/Log.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"

namespace rb {

void KeepWidthCamera::ScaleCamera() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float aspect = arena::ScreenAspect();
  if (aspect <= 0) return;
  cam->orthographicSize = baseSize * 1.7777778f / aspect;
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
