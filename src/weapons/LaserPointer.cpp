/*
 * Recomputes aiming lines every frame from a raycast, ending them at the hit or at full length.
 * LaserPointer flattens its ray into the x = 0 plane and filters by layer; Laser casts in full 3D
 * with no mask.
 */
#include "weapons/LaserPointer.h"

#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

void LaserPointer::OnStart() {
  if (!_lineRenderer) _lineRenderer = GetComponent<LineRenderer>();
}

void LaserPointer::UpdateLine() {
  if (!origin) return;
  const Vec3 o = origin->position();
  const Vec3 p(0, o.y, o.z);
  Vec3 up = origin->up();
  // Dropping x before normalizing keeps the full reach: (0.6, 0.8, 0) becomes (0, 1, 0).
  up.x = 0;
  up = up.Normalized();
  RaycastHit h;
  if (up.SqrLength() > 0 && world().physics().Raycast(p, up, h, maxDistance, layerMask)) {
    _targetCoordinates = h.point;
  } else {
    _targetCoordinates = p + up * maxDistance;
  }
  // UpdateLine can be called before OnStart has found the renderer.
  if (!_lineRenderer) _lineRenderer = GetComponent<LineRenderer>();
  if (_lineRenderer) {
    _lineRenderer->useWorldSpace = true;
    _lineRenderer->SetPositionCount(2);
    _lineRenderer->SetPosition(0, p);
    _lineRenderer->SetPosition(1, _targetCoordinates);
  }
}

void Laser::OnFrame() {
  if (!startRaycastPoint) return;
  ray.origin = startRaycastPoint->position();
  ray.direction = startRaycastPoint->right().Normalized();
  if (world().physics().Raycast(ray.origin, ray.direction, hit, maxLaserDistance)) {
    if (endLaser) endLaser->SetPosition(hit.point);
  } else if (endLaser) {
    // A local offset: it lies on the ray only if the parent's x axis does.
    endLaser->SetLocalPosition({maxLaserDistance, 0, 0});
  }
  if (laserbeam && endLaser) {
    laserbeam->useWorldSpace = true;
    laserbeam->SetPositionCount(2);
    laserbeam->SetPosition(0, ray.origin);
    laserbeam->SetPosition(1, endLaser->position());
  }
}

}  // namespace rb
