// A scene object: name, tag, own active flag, parent and ordered children, a transform and its
// components. It is active in the scene when its own flag and every ancestor's flag are set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    ++filterStamp_;
  }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++filterStamp_;
  }
  // Counts the tag and layer changes of every object: a follower that sorts objects by them (the
  // physics world's trigger pairs) looks again only when it moved. Scenes run on one thread.
  static std::uint64_t filterStamp() { return filterStamp_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // A template is never active in the scene; copies of it are (Engine::Instantiate).
  bool isTemplate() const { return template_; }
  // This object or one of its ancestors is a template.
  bool isPartOfTemplate() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  GameObject* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless told otherwise.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int siblingIndex() const;
  // Child by name, or by a path of names separated by '/'; inactive children included.
  GameObject* FindChild(std::string_view path) const;
  bool IsChildOf(const GameObject& ancestor) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren(out, includeInactive);
  }
  Component& Attach(std::unique_ptr<Component> component, unsigned ticks);

  static inline std::uint64_t filterStamp_ = 0;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool template_ = false;
  bool destroyQueued_ = false;
  bool dead_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  // Only components that override a tick go on the per-frame lists.
  constexpr unsigned ticks =
      (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0u : kTickUpdate) |
      (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0u : kTickFixed) |
      (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0u : kTickLate);
  if constexpr (std::is_copy_constructible_v<T>) {
    owned->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
      auto copy = std::make_unique<T>(static_cast<const T&>(src));
      copy->cloner_ = src.cloner_;
      return copy;
    };
  }
  Attach(std::move(owned), ticks);
  return ref;
}

}  // namespace engine
