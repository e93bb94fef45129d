/*
 * Keeps a scene object's place in the hierarchy and its active state. A parent pointer and the
 * entry in that parent's child list mirror each other, and SetParent changes both together. The
 * effective active state is not stored but found by walking up the parents, so SetActive and
 * SetParent compare it before and after a change and notify the engine when it differs.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->template_) return false;
  return true;
}

bool GameObject::isPartOfTemplate() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->template_) return true;
  return false;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive ancestor the flag changes but the result does not, so the engine is not
  // called.
  if (was != activeInHierarchy()) scene_->engine().OnActiveChanged(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf starts at the parent and so misses the object itself, hence the separate test. A
  // cycle would make the upward walks endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant");
    return;
  }
  if (parent && parent->scene_ != scene_) {
    Log::Error("SetParent: '" + name_ + "' and its new parent live in different scenes");
    return;
  }
  // Read under the old parent, before the links below change.
  Vec3 worldPos = transform_.position();
  Quat worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();
  bool was = activeInHierarchy();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.MarkChanged();  // the world pose may move even where the local values stay

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::One();
    // Local scale is world scale over the parent's: 2 under a parent of 4 gives 0.5. An axis where
    // the parent's scale is about zero keeps the world value.
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    transform_.SetLocalScale(
        {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
  }
  if (was != activeInHierarchy()) scene_->engine().OnActiveChanged(*this);
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Goes down one name per pass and takes the first match, without going back to try a later child
// of the same name. An empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* ch : at->children_)
      if (ch->name_ == part) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, unsigned ticks) {
  Component& c = *component;
  c.gameObject_ = this;
  c.ticks_ = ticks;
  components_.push_back(std::move(component));
  scene_->engine().OnAttached(c);
  return c;
}

}  // namespace engine
