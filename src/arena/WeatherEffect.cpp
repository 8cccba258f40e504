/*
 * Places a particle emitter just outside one edge of the camera's view, turned to blow inwards,
 * and runs it ahead so that it appears already in progress. Enabling places, plays and prewarms in
 * that order; disabling stops it and clears the particles left.
 */
#include "arena/WeatherEffect.h"

#include "arena/ArenaUtil.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"

namespace rb {

void WeatherEffect::OnCreate() {
  if (!particles) particles = GetComponent<ParticleEffect>();
}

void WeatherEffect::PlaceAtView() {
  Vec3 c{0, 3.2f, 0};
  float halfH = 5.6f;
  if (Camera* cam = Camera::main()) {
    c = cam->transform().position();
    halfH = cam->orthographicSize;
  }
  const float halfW = halfH * arena::ScreenAspect();
  Vec3 pos;
  float angleX = 180;  // the emitter's up axis is where particles head
  // Half the edge's length plus a margin: with the fallback half height of 5.6 at 16:9, halfW is
  // about 9.96 and the radius 11.46. The side edges use the height instead, giving 6.6.
  float radius = halfW + 1.5f;
  if (from == "bottom") {
    pos = {0, c.y - halfH - 0.3f, c.z};
    angleX = 0;
  } else if (from == "left") {
    pos = {0, c.y, c.z + halfW + 0.3f};  // screen left is +z
    angleX = -90;
    radius = halfH + 1.0f;
  } else if (from == "right") {
    pos = {0, c.y, c.z - halfW - 0.3f};
    angleX = 90;
    radius = halfH + 1.0f;
  } else {
    pos = {0, c.y + halfH + 0.3f, c.z};
  }
  transform().SetPositionAndRotation(pos, Quat::Euler(angleX, 0, 0));
  if (particles) particles->settings.radius = radius;
}

void WeatherEffect::OnEnable() {
  if (!particles) return;
  PlaceAtView();
  particles->Play(false);
  if (ParticleEmitter* e = particles->emitter()) {
    // Simulates in small steps, about 60 for the default 3 seconds, all within this call.
    for (float t = 0; t < prewarmSeconds; t += 0.05f) e->Update(0.05f);
  }
}

void WeatherEffect::OnDisable() {
  if (!particles) return;
  particles->Stop(false);
  particles->Clear(false);
}

}  // namespace rb
