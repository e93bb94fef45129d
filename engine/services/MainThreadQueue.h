// Work handed to the main thread for the next frame: how the local services answer
// "asynchronously" without threads. Pumped once a frame by PlatformServices.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
  // Runs what was posted before this call; work posted while running waits for the next pump.
  void Pump() {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& fn : batch) fn();
  }
  bool empty() const { return pending_.empty(); }

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
