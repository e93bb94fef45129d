// The singleton accessor of the game's managers: Instance() returns the cached component while it
// lives, else searches the loaded scene (and the kept-alive objects) and caches what it finds. It
// never creates one; a destroyed one reads as absent and is searched for again. A search that
// found nothing is remembered until something could be found (Engine::lookupEpoch), so asking
// for an absent manager every frame costs a comparison, not a walk over the whole scene.
//
// Two rules for what counts as the instance:
// - KeepFirst: the first component of the type on an active object; it stays the answer while
//   it lives, even switched off (the managers, one per scene).
// - FollowActive: the one active and enabled now, looked for again once the cached one is
//   switched off (one of several, e.g. the detector of whichever avatar plays).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

enum class InstanceRule { KeepFirst, FollowActive };

template <class T, InstanceRule Rule = InstanceRule::KeepFirst>
class Singleton : public Component {
 public:
  static T* Instance() {
    if (T* cached = instance_.get();
        cached && (Rule == InstanceRule::KeepFirst || cached->isActiveAndEnabled()))
      return cached;
    instance_ = nullptr;
    Engine* engine = Engine::Current();
    if (!engine || missedAt_ == Engine::lookupEpoch()) return nullptr;
    T* found = Search(*engine);
    if (found)
      instance_ = Ref<T>(found);
    else
      missedAt_ = Engine::lookupEpoch();
    return found;
  }

 private:
  // O(objects in the scene).
  static T* Search(Engine& engine) {
    if constexpr (Rule == InstanceRule::KeepFirst) {
      return engine.FindObjectOfType<T>();
    } else {
      for (T* c : engine.FindObjectsOfType<T>())
        if (c->isActiveAndEnabled()) return c;
      return nullptr;
    }
  }

  static inline Ref<T> instance_;
  static inline std::uint64_t missedAt_ = 0;  // the epoch of the last miss; engines start at 1
};

// Same behaviour; kept as a second base because the game names both.
template <class T>
class SingletonT : public Singleton<T> {};

}  // namespace engine
