/*
 * Holds the scene's objects in one owning vector; adding, taking out and erasing keep the order of
 * the rest.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->parent() && !o->isTemplate()) out.push_back(o.get());
  return out;
}

GameObject& Scene::Add(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  // Stays valid when the vector grows, as only the owning pointers move.
  return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it == objects_.end()) return nullptr;
  auto owned = std::move(*it);
  // Erased at once, so no null pointer is left for loops that dereference each entry.
  objects_.erase(it);
  return owned;
}

void Scene::RemoveDead() {
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->dead_; }),
      objects_.end());
}

}  // namespace engine
