// The two single-instance patterns of the game.
//
// Singleton<T>: a scene controller with one live instance. The first instance to be
// created becomes gInstance() and runs LoadOnceTime(); a second one removes its own scene
// object (or, where it says so, just itself). The reference reads as empty once the instance's object has been destroyed, so
// the next scene's controller takes over.
//
// SingletonScriptableObject<T>: a data asset read from content/ on first use and kept for
// the run. T provides `static constexpr std::string_view kTypeName`, a static
// `std::unique_ptr<T> FromJson(const nlohmann::json&)`, and may provide `void OnLoaded()`
// (run after loading) and `std::string ToString() const`.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

template <typename T>
class Singleton : public Component {
 public:
  static T* gInstance() { return instance_.Get(); }
  static void SetInstance(T* t) { instance_ = t; }

  // Authored per scene object: whether the instance survives scene changes.
  bool dontDestroyOnLoad = false;

 protected:
  virtual void LoadOnceTime() {}

  // A second instance removes its scene object, which holds nothing else of its own; a
  // controller that shares its object with others removes just itself instead.
  virtual void RemoveSecondInstance() { world().Destroy(&gameObject()); }

  bool OnRegister() override {
    T* cur = instance_.Get();
    if (cur && static_cast<Component*>(cur) != this) {
      RemoveSecondInstance();
      return false;
    }
    instance_ = static_cast<T*>(this);
    LoadOnceTime();
    if (dontDestroyOnLoad) gameObject().DontDestroyOnLoad();
    return true;
  }

 private:
  static inline Ref<T> instance_;
};

namespace detail {
// The resource path of a data asset type; empty for types the game does not know.
inline std::string_view AssetPathFor(std::string_view typeName) {
  if (typeName == "MissionData") return "MissionData";
  if (typeName == "GameManager") return "GameManager";
  return {};
}
template <typename T>
concept HasOnLoaded = requires(T& t) { t.OnLoaded(); };
template <typename T>
concept HasToString = requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; };
}  // namespace detail

template <typename T>
class SingletonScriptableObject {
 public:
  // The asset, loading it on first use; null when it cannot be loaded.
  static T* gInstance() {
    if (instance_) return instance_.get();
    std::string_view path = detail::AssetPathFor(T::kTypeName);
    if (path.empty()) {
      log::Error("No resource path is known for the data asset {}", T::kTypeName);
      return nullptr;
    }
    auto j = resources::LoadJson(path);
    if (j) instance_ = T::FromJson(*j);
    if (!instance_) {
      log::Error("Data asset '{}' could not be loaded; starting with an empty one", path);
      instance_ = T::FromJson(nlohmann::json::object());
    }
    if constexpr (detail::HasOnLoaded<T>) {
      if (instance_) instance_->OnLoaded();
    }
    return instance_.get();
  }

  static void LoadFromResources() {
    if (instance_) return;
    T* t = gInstance();
    if constexpr (detail::HasToString<T>) {
      log::Info("Load Singleton ScriptableObject: {}", t ? t->ToString() : std::string("null"));
    } else {
      log::Info("Load Singleton ScriptableObject: {}", T::kTypeName);
    }
  }

  static bool IsLoaded() { return instance_ != nullptr; }
  // Replaces the asset (tests, and content tools that build one in memory).
  static void Set(std::unique_ptr<T> t) { instance_ = std::move(t); }
  static void Unload() { instance_.reset(); }

 private:
  static inline std::unique_ptr<T> instance_;
};

}  // namespace rb
