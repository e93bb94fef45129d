// A scene owns its objects, in creation order. Objects are made, copied and destroyed through
// the Engine, which keeps the lifecycle rules; the scene is the container and its lookups.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex)
      : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  Engine& engine() const { return *engine_; }

  // Every object, templates included, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> rootObjects() const;

 private:
  friend class Engine;
  GameObject& Add(std::string name);
  std::unique_ptr<GameObject> Take(GameObject& object);
  void RemoveDead();

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
