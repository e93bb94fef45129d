// The listener list behind a widget's event (a button's onClick, a slider's onValueChanged).
// Listeners are copied with the widget, so a copied template keeps the actions bound in content.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener. Empty functions are ignored (id 0).
  int AddListener(Listener fn) {
    if (!fn) return 0;
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls the listeners that were there when it started, in the order they were added; a
  // listener may add or remove listeners (the changes count from the next call). O(listeners),
  // plus one copy of the list: events fire on taps, not every frame.
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
