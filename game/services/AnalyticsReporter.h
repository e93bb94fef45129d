// Forwards the game's named events to the analytics service once its dependency check said
// yes; until then an event is dropped and the check is asked again. Lives across scene loads.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace fairground {

class AnalyticsReporter : public engine::Component {
 public:
  // Empty until the reporter's first frame.
  static AnalyticsReporter* Instance() { return instance_.get(); }

  bool isInitialized = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ReportEvent(const std::string& eventString);

 private:
  void Initialise();
  static inline engine::Ref<AnalyticsReporter> instance_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fairground
