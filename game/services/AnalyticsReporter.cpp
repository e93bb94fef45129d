/*
 * Holds events back until the asynchronous dependency check has set isInitialized, and asks again
 * whenever an event arrives before that. Each failed check is logged and leaves the flag as it
 * was.
 */
#include "game/services/AnalyticsReporter.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/services/PlatformServices.h"

namespace fairground {

void AnalyticsReporter::Awake() {
  // Climbs to the topmost parent, so the whole tree the reporter hangs in is handed over, not just
  // its own object.
  engine::GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  engine().DontDestroyOnLoad(*root);
}

void AnalyticsReporter::Start() { Initialise(); }

void AnalyticsReporter::OnDestroy() { *alive_ = false; }

void AnalyticsReporter::Initialise() {
  std::weak_ptr<bool> alive = alive_;
  engine().GetSystem<engine::PlatformServices>().analytics().CheckAndFixDependencies(
      [this, alive](engine::DependencyStatus status) {
        // The answer may arrive after the component is destroyed; this test has to come before any
        // use of the captured this.
        if (alive.expired() || !*alive.lock()) return;
        if (status == engine::DependencyStatus::Available) {
          isInitialized = true;
        } else {
          engine::Log::Error("analytics: dependencies unavailable (status " +
                             std::to_string(static_cast<int>(status)) + ")");
        }
      });
}

void AnalyticsReporter::ReportEvent(const std::string& eventString) {
  if (isInitialized)
    engine().GetSystem<engine::PlatformServices>().analytics().LogEvent(eventString);
  else
    Initialise();
}

}  // namespace fairground
