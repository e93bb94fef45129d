#include "engine/services/Analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  ++checks_;
  DependencyStatus answer = status_;
  queue_.Post([done = std::move(done), answer] { done(answer); });
}

void LocalAnalytics::LogEvent(const std::string& name) {
  events_.push_back(name);
  if (listener) listener(name);
  if (file_.empty()) return;
  // Appending a line is enough: a torn last line after a crash loses one event at most.
  if (!out_.IsOpen() && !out_.Open(file_, rotateAt_)) {
    Log::Warning("analytics: cannot append to " + file_.string());
    return;
  }
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  out_.Append(nlohmann::json{{"event", name}, {"unix_ms", now}}.dump() + '\n');
}

}  // namespace engine
