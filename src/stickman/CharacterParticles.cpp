/*
 * Places, turns and starts the stickman's particle effects. Each effect is optional, and a call
 * for one that is null does nothing. Position and rotation are set before Play, so that the effect
 * starts in its new place.
 */
#include "stickman/CharacterParticles.h"

#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"

namespace rb {

void CharacterParticles::PlayAt(ParticleEffect* e, const Vec3& position) {
  if (!e) return;
  e->transform().SetPosition(position);
  e->Play(true);
}

void CharacterParticles::SetParticleColors(const Color& c) {
  // Only the fallout effect takes the stickman's colour; the others keep their own.
  if (fallOutEffect) fallOutEffect->SetStartColor(c);
}

void CharacterParticles::PlayFalloutEffect(const Vec3& position, const Vec3& eulerAngles) {
  if (!fallOutEffect) return;
  fallOutEffect->transform().SetPosition(position);
  fallOutEffect->transform().SetRotation(Quat::Euler(eulerAngles));
  fallOutEffect->Play(true);
}

void CharacterParticles::PlayJumpEffect(const Vec3& position) { PlayAt(jumpEffect, position); }

void CharacterParticles::PlayPunchEffect(const Vec3& position, const Vec3& target) {
  if (!punchEffect) return;
  punchEffect->transform().SetPosition(position);
  Vec3 d = target - position;
  // The effect sprays along its up axis: turn up towards the target.
  if (d.SqrLength() > 1e-10f) punchEffect->transform().SetRotation(Quat::FromToRotation(Vec3::Up(), d));
  punchEffect->Play(true);
}

void CharacterParticles::PlayTakeDamageEffect(const Vec3& position, const Vec3& direction) {
  if (!takeDamageEffect) return;
  // A hit without force has no direction to normalise. The zero vector then makes d zero, and the
  // effect plays with its last rotation.
  Vec3 n = direction.Length() <= 0.00001f ? Vec3() : direction.Normalized();
  takeDamageEffect->transform().SetPosition(position);
  // Only the direction of d matters for the rotation; for a real hit its length is about 5, well
  // above the limit below.
  Vec3 d = (position + n * 5.0f) - position;
  if (d.SqrLength() > 1e-10f) takeDamageEffect->transform().SetRotation(Quat::FromToRotation(Vec3::Up(), d));
  takeDamageEffect->Play(true);
}

void CharacterParticles::PlayHealthEffect(const Vec3& position) { PlayAt(healEffect, position); }
void CharacterParticles::PlaySmallHealthEffect(const Vec3& position) { PlayAt(healSmallEffect, position); }
void CharacterParticles::PlayFreezeEffect(const Vec3& position) { PlayAt(freezeEffect, position); }

// Not moved before it plays, unlike the effects above: it starts wherever its object is.
void CharacterParticles::PlayImmoEffect() {
  if (immoEffect) immoEffect->Play(true);
}

void CharacterParticles::StopImmoEffect() {
  if (immoEffect) immoEffect->Stop(true);
}

}  // namespace rb
