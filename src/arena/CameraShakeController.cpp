#include "arena/CameraShakeController.h"

#include <algorithm>
#include <cmath>

#include "arena/CameraFit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "fight/CameraShake.h"
#include "fight/GameLayers.h"

namespace rb {

Rigidbody* CameraShakeController::Rig() {
  if (!rig) rig = GetComponent<Rigidbody>();
  return rig;
}

bool CameraShakeController::OnRegister() {
  if (!Singleton::OnRegister()) return false;
  kicks_ = EventSubscription<const Vec3&>(camera::ShakeRequests(), [this](const Vec3& d) { AddShake(d); });
  return true;
}

void CameraShakeController::OnStart() {
  if (Rigidbody* r = Rig()) r->maxAngularVelocity = 10000;
}

void CameraShakeController::AddShake(const Vec3& direction) {
  if (menuVisualEffect && menuVisualEffect->activeInHierarchy()) return;
  for (const GameObject* g : stillWhileShown) {
    if (g && g->activeInHierarchy()) return;
  }
  Rigidbody* r = Rig();
  if (!r) return;
  Vec3 n{0, direction.y, direction.z};
  const float nl = n.Length();
  n = nl > 0.00001f ? n / nl : Vec3();
  const float s = direction.Length();
  const float speed = r->velocity().Length();
  const float k = speed > 0.5f ? 1.0f / (10.0f * speed) : 1.0f;
  r->AddForce(n * (s * k * shakeMultiply * 60.0f * world().time().fixedDeltaTime()), ForceMode::VelocityChange);
  ++shakes_;
}

void CameraShakeController::OnPhysicsStep() {
  Rigidbody* r = Rig();
  if (!r) return;
  if (world().time().timeScale() < 1) {
    r->SetVelocity(r->velocity() * 0.95f);
    r->SetAngularVelocity(r->angularVelocity() * 0.95f);
  }
  const Vec3 f = transform().forward();
  const Vec3 right = Vec3::Right();
  float a = 0;
  const float denom = f.Length() * right.Length();
  if (denom >= 1e-15f) a = std::acos(std::clamp(Vec3::Dot(f, right) / denom, -1.0f, 1.0f)) * kRad2Deg;
  const float dt = world().time().fixedDeltaTime();
  const Vec3 axis = Vec3::Cross(f, right);
  const Vec3 push = axis * (a * 100000.0f * dt);
  // The spring is far stiffer than one step can follow: unchecked it would fling the
  // camera past its rest and round. It may turn the camera at most half of the way back in
  // one step, so it settles in a few steps instead.
  const float axisLen = axis.Length();
  if (axisLen <= 1e-6f) return;
  const Vec3 n = axis / axisLen;
  const float towards = Vec3::Dot(r->angularVelocity() + r->pendingAngularVelocityChange(), n);
  const float limit = 0.5f * a * kDeg2Rad / dt;
  if (towards + push.Length() * dt > limit) {
    r->AddTorque(n * (limit - towards), ForceMode::VelocityChange);
  } else {
    r->AddTorque(push, ForceMode::Acceleration);
  }
}

void CameraAnchor::OnStart() {
  body_ = GetComponent<Rigidbody>();
  rest = transform().position();
  started_ = true;
}

void CameraAnchor::OnPhysicsStep() {
  if (!body_) return;
  const Vec3 off = transform().position() - rest;
  body_->AddForce(off * -spring - body_->velocity() * damper, ForceMode::Acceleration);
}

Camera& BuildShakingCamera(World& w, const Vec3& position, float baseSize) {
  GameObject& cam = w.CreateObject("Main Camera");
  // The camera looks along +x: its forward axis (local z) turned onto world x.
  cam.transform().SetPositionAndRotation(position, Quat::Euler(0, 90, 0));
  cam.SetLayer(gamelayers::kCamera);
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = baseSize;
  auto& body = cam.AddComponent<Rigidbody>();
  body.mass = 1;
  body.useGravity = false;
  body.drag = 0;
  body.angularDrag = 5;
  body.constraints = kFreezePositionX;
  // Sprung to its rest place: a kick swings it out a little and it settles in ~0.5 s.
  cam.AddComponent<CameraAnchor>();
  auto& fit = cam.AddComponent<FitArenaCamera>();
  fit.arena.center = {position.z, position.y};
  fit.arena.halfSize = {baseSize * 16.0f / 9.0f, baseSize};
  fit.Refit(true);
  cam.AddComponent<CameraShakeController>().rig = &body;
  cam.AddComponent<CameraFollowPlayer>();
  return camera;
}

}  // namespace rb
