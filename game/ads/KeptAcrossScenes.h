// The ad services live for the whole run, across scene loads: the first one made stays, and a
// second one (a scene that makes its own) stands down at once.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace fairground {

// Call from Awake. False when `self` is a second one and has been destroyed.
template <class T>
bool KeepFirstAcrossScenes(T& self) {
  if (T::Instance() != &self) {
    self.engine().Destroy(self.gameObject());
    return false;
  }
  engine::GameObject* root = &self.gameObject();
  while (root->parent()) root = root->parent();
  self.engine().DontDestroyOnLoad(*root);
  return true;
}

}  // namespace fairground
