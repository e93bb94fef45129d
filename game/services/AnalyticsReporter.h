// Forwards the game's named events to the analytics service once its dependency check said
// yes; until then an event is dropped and the check is asked again. Lives across scene loads.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Singleton.h"

namespace fairground {

class AnalyticsReporter : public engine::Singleton<AnalyticsReporter> {
 public:
  bool isInitialized = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ReportEvent(const std::string& eventString);

 private:
  void Initialise();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fairground
