// A scene object: a name, a tag, a collision layer, an active flag, a transform in a
// hierarchy, and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace rb {

class World;

// Owns its components and its transform, while the hierarchy itself lives in the links between
// transforms. The searches below follow those links, pass over components whose destruction was
// requested, and return borrowed pointers; hold a result across frames as a Ref, which reads empty
// once the component is gone.
class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  // Keeps the object when the scene changes.
  void DontDestroyOnLoad();
  bool persistent() const { return persistent_; }
  int sceneId() const { return sceneId_; }

  // T is constructed first and attached afterwards, so its constructor must not use gameObject():
  // go_ is still null there.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move; ownership passes to components_, but the component stays at the same
    // heap address.
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->IsDestroyRequested()) continue;
      if constexpr (std::is_final_v<T>) {
        // Nothing derives from a final type: its exact type is all there is to match.
        Component& component = *c;
        if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
      } else {
        // Matches derived types too; with several candidates the one attached first wins.
        if (auto* p = dynamic_cast<T*>(c.get())) return p;
      }
    }
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_) {
      if (c->IsDestroyRequested()) continue;
      // Appends without clearing out, which lets GetComponentsInChildren gather a whole subtree in
      // one vector.
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
  }
  // This object first, then its descendants depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search of its whole branch, since its descendants cannot be
    // active in the hierarchy either.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* ch : transform_.children()) {
      if (T* p = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* ch : transform_.children()) ch->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <typename T>
  T* GetComponentInParent() const {
    // Activity plays no part here: a component on an inactive ancestor is found as well.
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* p = t->gameObject().GetComponent<T>()) return p;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);

 private:
  friend class Transform;
  friend class World;
  void AttachComponent(std::unique_ptr<Component> c);
  void OnHierarchyChanged(bool wasActiveInHierarchy);
  void NotifyParentChanged();

  World* world_;
  Transform transform_;
  // Declared after transform_, so it is destroyed first and component destructors still find the
  // transform alive.
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  // This object's own switch; activeInHierarchy() also needs that of every ancestor.
  bool activeSelf_ = true;
  // DontDestroyOnLoad sets this on the root, so a child that asked for it may still report false
  // itself.
  bool persistent_ = false;
  // Read from the world in the constructor.
  int sceneId_ = 0;
};

// These bodies need the complete GameObject, which Component.h only forward declares.
template <typename T> T* Component::GetComponent() const { return go_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInParent() const { return go_->GetComponentInParent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const { return go_->GetComponentInChildren<T>(inc); }
template <typename T> void Component::GetComponentsInChildren(std::vector<T*>& out, bool inc) const {
  go_->GetComponentsInChildren<T>(out, inc);
}

}  // namespace rb
