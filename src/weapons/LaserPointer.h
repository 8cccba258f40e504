// Aiming lines. LaserPointer is the thin line a weapon may carry (shown only while it is
// held): it runs from its origin along the origin's up axis, in the play plane, to the
// first thing it meets. Laser is a free-standing beam drawn along its start point's right
// axis.
#pragma once

#include "core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace rb {

class LineRenderer;

class LaserPointer : public Component {
 public:
  LayerMask layerMask;
  Transform* origin = nullptr;
  float maxDistance = 20;
  LineRenderer* _lineRenderer = nullptr;
  Vec3 _targetCoordinates;
  bool _stopBlinking = false;   // not read
  float _nextBlink = 0;         // not read
  float _blinkingInterval = 0;  // not read

  // Casts the line now (also every frame while shown).
  void UpdateLine();

 protected:
  void OnStart() override;
  void OnFrame() override { UpdateLine(); }
};

class Laser : public Component {
 public:
  LineRenderer* laserbeam = nullptr;
  Transform* startRaycastPoint = nullptr;
  Transform* endLaser = nullptr;
  RaycastHit hit;
  float maxLaserDistance = 20;
  struct Ray {
    Vec3 origin, direction;
  } ray;

 protected:
  void OnFrame() override;
};

}  // namespace rb
