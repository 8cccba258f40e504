/*
 * Carries changes of layer, activity and parentage from a scene object to its components, and
 * hands new components to the world. Activity is worked out by walking up the parents, so
 * SetActive and OnHierarchyChanged compare the answer before and after a change and call
 * World::ApplyActivity only when it flipped. Transform::SetParent triggers OnHierarchyChanged.
 */
#include "engine/scene/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/scene/World.h"

namespace rb {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this), sceneId_(world.currentSceneId()) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) return;
  if (layer_ == layer) return;
  layer_ = layer;
  for (auto& c : components_) c->OnLayerChanged();
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* ch : transform_.children()) ch->gameObject().SetLayerRecursively(layer);
}

void GameObject::DontDestroyOnLoad() {
  // Only a root survives on its own; a child goes with its root.
  Transform* r = transform_.root();
  r->gameObject().persistent_ = true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Under an inactive parent both readings are false, so only the flag changes and the world is
  // not told.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  bool now = activeInHierarchy();
  if (was != now) world_->ApplyActivity(*this, now);
}

void GameObject::OnHierarchyChanged(bool wasActive) {
  // Reaches the whole subtree, inactive objects included, before any change of activity is
  // applied.
  NotifyParentChanged();
  bool now = activeInHierarchy();
  if (wasActive != now) world_->ApplyActivity(*this, now);
}

void GameObject::NotifyParentChanged() {
  for (auto& c : components_) c->OnParentChanged();
  for (Transform* ch : transform_.children()) ch->gameObject().NotifyParentChanged();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Must precede registration, so that gameObject() already works in anything the world calls from
  // there.
  raw->go_ = this;
  components_.push_back(std::move(c));
  world_->RegisterComponent(raw);
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : mangled;
  // __cxa_demangle allocates with malloc, hence free; out holds its own copy.
  std::free(d);
  if (out.rfind("rb::", 0) == 0) out = out.substr(4);
  return out;
}

}  // namespace rb
