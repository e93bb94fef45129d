/*
 * One second after waking, it makes sure the social service is up and then reports the activation:
 * straight away if the service already runs, otherwise from the completion callback, where
 * IsInitialized is asked again because the start may have failed.
 */
#include "game/services/SocialSdkInitializer.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/services/PlatformServices.h"

namespace fairground {

void SocialSdkInitializer::Awake() { Invoke(&SocialSdkInitializer::Initialise, 1); }

void SocialSdkInitializer::Initialise() {
  auto& social = engine().GetSystem<engine::PlatformServices>().social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  social.Initialize(
      [&social, alive] {
        if (alive.expired()) return;
        if (social.IsInitialized()) {
          social.SetAdvertiserTrackingEnabled(true);
          social.ActivateApp();
        } else {
          engine::Log::Error("Failed to Initialize the social SDK");
        }
      },
      [](bool) {});
}

}  // namespace fairground
