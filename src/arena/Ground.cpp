/*
 * Sizes and places ground parts from the bounds of their sprites. StaticGround measures its own
 * sprite and lays the Land strip along the top edge; Land then rebuilds or stretches its sprite to
 * the width it is handed. Decor takes its layer, tint and depth from its type, and AutoBox turns
 * sprite size into collider size.
 */
#include "arena/Ground.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"

namespace rb {

Vec2 SpriteLocalSize(SpriteRenderer* sr) {
  if (!sr) return {};
  const VectorSprite* s = sr->Resolve(nullptr);
  if (!s) return {};
  return {(s->boundsMax.x - s->boundsMin.x) * sr->size.x, (s->boundsMax.y - s->boundsMin.y) * sr->size.y};
}

void Land::OnCreate() {
  if (!_spriteRenderer) _spriteRenderer = GetComponent<SpriteRenderer>();
}

void Land::Set(float x, float y, float z, float width) {
  transform().SetLocalPosition({x, y + offsetY, z});
  if (!_spriteRenderer) _spriteRenderer = GetComponent<SpriteRenderer>();
  if (!_spriteRenderer || width <= 0) return;
  if (makeSprite) {
    _spriteRenderer->ownSprite = makeSprite(width);
    return;
  }
  const VectorSprite* s = _spriteRenderer->Resolve(nullptr);
  const float w = s ? s->boundsMax.x - s->boundsMin.x : 0;
  // A sprite 2 units wide asked to cover 6 gets size.x = 3. A missing or near-zero width is
  // skipped, as it can't be divided by.
  if (w > 1e-5f) _spriteRenderer->size.x = width / w;
}

void StaticGround::SetAutoBox() {
  if (!box) box = GetComponent<BoxCollider>();
  if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
  const Vec2 s = SpriteLocalSize(spriteRenderer);
  if (!autoLand) return;
  if (Land* l = GetLand()) {
    // A body 6 wide and 1 high gets a strip 6.3 wide at y 0.5 (plus offsetY). Unequal extras move
    // the centre by half their difference, so each end overhangs by its own amount.
    l->Set((extraChildSizeRight - extraChildSizeLeft) / 2, s.y / 2, 0, s.x + extraChildSizeLeft + extraChildSizeRight);
  }
}

Land* StaticGround::GetLand() {
  if (land) return land;
  for (Transform* ch : transform().children()) {
    if (Land* l = ch->gameObject().GetComponentInChildren<Land>(true)) {
      land = l;
      break;
    }
  }
  return land;
}

void Decor::SetDecor() {
  if (!renderer) renderer = GetComponent<SpriteRenderer>();
  const bool front = type == DecorType::Front;
  if (renderer) {
    renderer->sortingLayerName = front ? "Foreground" : "Ground";
    renderer->color = front ? Color(1, 1, 1, 1) : Color(0.6f, 0.6f, 0.6f, 1);
  }
  if (autoAngle) transform().SetLocalRotation(Quat::Identity());
  Vec3 p = transform().localPosition();
  Transform* parent = transform().parent();
  if (autoLand && parent && parent->gameObject().GetComponentInParent<Land>()) p.y = front ? -0.05f : 0.05f;
  p.z = front ? -1.0f : 1.0f;
  transform().SetLocalPosition(p);
}

void AutoBox::SetAutoBox() {
  if (!box) box = GetComponent<BoxCollider>();
  if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
  if (!box) return;
  const Vec2 s = SpriteLocalSize(spriteRenderer);
  box->center = center;
  box->size = {s.x + offset.x, s.y + offset.y, 10};
}

}  // namespace rb
