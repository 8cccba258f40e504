/*
 * Moves a kinematic body between two points, working out its place from the clock at each physics
 * step rather than adding up movements.
 */
#include "arena/MovingPlatform.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace rb {

void MovingPlatform::OnStart() {
  if (mover) mover->transform().SetPosition(startPos());
}

void MovingPlatform::StartMove() {
  if (mover) mover->transform().SetPosition(startPos());
  startTime = static_cast<float>(world().time().time());
  isStart = true;
}

void MovingPlatform::OnPhysicsStep() {
  if (!isStart || !mover) return;
  const float now = static_cast<float>(world().time().time());
  const float t = now - (startTime + delay);
  timeFromStart = t;
  // Waits out the delay, and keeps a zero time from dividing below.
  if (t < 0 || time <= 0) return;
  num = static_cast<int>(std::floor(t / time));
  over = t - time * static_cast<float>(num);
  percent = over / time;
  const Vec3 a = startPos(), b = endPos();
  // Even legs go out, odd ones return: with time 2 and t 5, num is 2 and percent 0.5, halfway out.
  pos = num % 2 == 0 ? a + (b - a) * percent : b + (a - b) * percent;
  mover->MovePosition(pos);
}

}  // namespace rb
