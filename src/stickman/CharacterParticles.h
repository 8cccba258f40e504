// A stickman's nine particle effects.
#pragma once

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class ParticleEffect;

// The effects are plain pointers that this class neither creates nor frees. Any of them may stay
// null, and its calls are then skipped.
class CharacterParticles : public Component {
 public:
  // Turned by the caller's angles, so that it can spray inwards from whichever border was touched.
  ParticleEffect* fallOutEffect = nullptr;
  ParticleEffect* footEffect = nullptr;
  ParticleEffect* jumpEffect = nullptr;
  ParticleEffect* punchEffect = nullptr;
  ParticleEffect* takeDamageEffect = nullptr;
  ParticleEffect* healEffect = nullptr;
  ParticleEffect* healSmallEffect = nullptr;
  // Started and stopped as a pair by the immortality routine.
  ParticleEffect* immoEffect = nullptr;
  ParticleEffect* freezeEffect = nullptr;

  void SetParticleColors(const Color& c);
  void PlayFalloutEffect(const Vec3& position, const Vec3& eulerAngles);
  void PlayJumpEffect(const Vec3& position);
  void PlayPunchEffect(const Vec3& position, const Vec3& target);
  void PlayTakeDamageEffect(const Vec3& position, const Vec3& direction);
  void PlayHealthEffect(const Vec3& position);
  void PlaySmallHealthEffect(const Vec3& position);
  void PlayFreezeEffect(const Vec3& position);
  void PlayImmoEffect();
  void StopImmoEffect();

 private:
  // For effects that need a position but no direction; the effect keeps its rotation.
  static void PlayAt(ParticleEffect* e, const Vec3& position);
};

}  // namespace rb
