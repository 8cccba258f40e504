/*
 * Changes the world's clock and slides transforms for the passage from one fight to the next.
 * SwapArena drives the passage: its slides go through TweenLocalPosition on game time while its
 * first waits count real time, so slides and pauses line up only at normal time scale.
 */
#include "match/MatchMotion.h"

#include "arena/Map.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stickman/CharacterInformation.h"
#include "ui/SoundAndMusicController.h"

namespace rb::motion {

void SlowMotion(World& w) {
  // At half speed a 1/120 s step comes round every 1/60 s of real time, the same real rate as in
  // NormalTime.
  w.time().SetTimeScale(0.5f);
  w.time().SetFixedDeltaTime(1.0f / 120.0f);
}

void NormalTime(World& w) {
  w.time().SetTimeScale(1.0f);
  w.time().SetFixedDeltaTime(1.0f / 60.0f);
}

void TweenLocalPosition(World& w, Transform& t, const Vec3& to, float seconds) {
  Vec3 from = t.localPosition();
  TweenSpec spec;
  spec.duration = seconds;
  spec.ease = Ease::InOutQuad;
  Transform* tp = &t;
  // An earlier slide of the same object is ended first, or two tweens would write its position at
  // once.
  w.tweens().KillTarget(&t.gameObject());
  w.tweens().Start(spec, [tp, from, to](float p) { tp->SetLocalPosition(Vec3::LerpUnclamped(from, to, p)); },
                   Ref<Object>(&t.gameObject()));
}

Vec3 SpawnPoint(const Map* m, int index) {
  if (m && index >= 0 && index < static_cast<int>(m->spawnPosition.size()) && m->spawnPosition[index]) {
    return m->spawnPosition[index]->position();
  }
  return {};
}

// The routine keeps references to `current` and to the array behind `fighters` across its waits,
// so both must outlive it; `next` is held by value.
Routine SwapArena(World& w, Ref<Map>& current, std::function<Map*()> next,
                  std::span<const Ref<CharacterInformation>> fighters) {
  if (Map* old = current.Get()) {
    old->FreezePlatform();
    Transform* tw = old->tweener ? old->tweener : &old->transform();
    TweenLocalPosition(w, *tw, Vec3(0, 0, -100), 0.5f);
    if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayWooshes1();
    w.Destroy(&old->gameObject(), 2.0f);
  }
  co_await WaitRealSeconds(0.5f);

  current = next ? next() : nullptr;
  if (Map* m = current.Get()) {
    Transform* tw = m->tweener ? m->tweener : &m->transform();
    tw->SetPosition(Vec3(0, 0, -100));
    TweenLocalPosition(w, *tw, Vec3(0, 0, 0), 0.5f);
  }
  co_await WaitRealSeconds(0.2f);

  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayWooshes2();
  // The new arena is still sliding in: aim the fighters at where its spawn points will be
  // once it has arrived, not where they are passing now (they would be left in mid-air).
  Vec3 stillToSlide;
  if (Map* m = current.Get()) {
    Transform* tw = m->tweener ? m->tweener : &m->transform();
    // About 0.2 s into the 0.5 s ease the arena has covered 0.32 of its way, so its z is near -68
    // and 68 is added.
    stillToSlide = Vec3(0, 0, 0) - tw->localPosition();
  }
  for (size_t i = 0; i < fighters.size(); ++i) {
    CharacterInformation* c = fighters[i].Get();
    if (!c || !c->tweener) continue;
    Vec3 mainLocal = c->mainRig ? c->mainRig->transform().localPosition() : Vec3();
    TweenLocalPosition(w, *c->tweener, SpawnPoint(current.Get(), static_cast<int>(i)) + stillToSlide - mainLocal, 0.6f);
  }
  co_await WaitSeconds(0.8f);
}

}  // namespace rb::motion
