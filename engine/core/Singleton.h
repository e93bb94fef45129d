// The singleton accessor of the game's managers: Instance() returns the cached component while it
// lives, else the first component of the type on an active object in the loaded scene (cached
// for next time). It never creates one; a destroyed one reads as absent and is searched again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    if (T* cached = instance_.get()) return cached;
    instance_ = Ref<T>(FindObjectOfType<T>());
    return instance_.get();
  }

 private:
  static inline Ref<T> instance_;
};

// Same behaviour; kept as a second base because the game names both.
template <class T>
class SingletonT : public Singleton<T> {};

}  // namespace engine
