// A parameterless notification with listeners. A listener may name the component it belongs to;
// it is dropped once that component is gone, so a scene's listeners die with the scene.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Signal {
 public:
  // Returns an id for Remove.
  int Add(std::function<void()> fn, Component* owner = nullptr) {
    listeners_.push_back({++lastId_, owner != nullptr, Ref<Component>(owner), std::move(fn)});
    return lastId_;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  void Clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }

  // Calls every live listener that was there when it started; listeners added meanwhile wait.
  void Invoke() {
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    auto snapshot = listeners_;
    for (auto& l : snapshot)
      if (!l.owned || l.owner) l.fn();
  }

 private:
  struct Listener {
    int id;
    bool owned;
    Ref<Component> owner;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
