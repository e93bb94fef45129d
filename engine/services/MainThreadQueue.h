// Work handed to the main thread for the next frame: how the local services answer
// "asynchronously" without threads. Pumped once a frame (at its end) by PlatformServices; work
// posted during a frame runs at the end of the frame after, never in the frame that posted it.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }
  // Runs the work posted before the previous pump; what was posted since waits one more.
  void Pump() {
    auto batch = std::move(ready_);
    ready_ = std::move(posted_);
    posted_.clear();
    for (auto& fn : batch) fn();
  }
  bool empty() const { return posted_.empty() && ready_.empty(); }

 private:
  std::vector<std::function<void()>> posted_, ready_;
};

}  // namespace engine
