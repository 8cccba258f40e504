// A projectile that carries its blast with it: it bounces about with no path tests and no
// time limit, and goes off (Boom) when its fuse runs out, when its first test at launch
// touches something, or, if its template says so, when it touches something that can be
// hit.
#pragma once

#include "weapons/Bullet.h"

namespace rb {

class Explosion;
class PlayRandomSound;

class Grenade : public Bullet {
 public:
  int bounceCount = 0;  // not read
  Explosion* explode = nullptr;  // an inactive child until the grenade goes off
  PlayRandomSound* bounceSound = nullptr;  // a clack off walls and floors
  // Template: seconds from launch to the blast (0: only contacts set it off).
  float fuseTime = 1.5f;
  // Template: touching something that can be hit sets it off at once.
  bool boomOnContact = false;

  void Boom();
  void StopProjectile(Collider* collider) override;
  bool exploded() const { return exploded_; }

 protected:
  void OnPhysicsStep() override {}
  void OnFrame() override;
  void OnCollisionBegin(const Collision& c) override;

 private:
  bool exploded_ = false;
};

}  // namespace rb
