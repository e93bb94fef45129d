// Starts the social service one second after creation and reports the app's activation.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class SocialSdkInitializer : public engine::Component {
 public:
  void Awake() override;
  void Initialise();
  void OnDestroy() override { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fairground
