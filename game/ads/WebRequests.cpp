/*
 * Sends a GET through the engine's web service and passes the answer to one of two optional
 * callbacks.
 */
#include "game/ads/WebRequests.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/PlatformServices.h"

namespace fairground {

void WebRequests::Get(engine::Component& owner, const std::string& url,
                      std::function<void(const std::string&)> onError,
                      std::function<void(const std::string&)> onSuccess) {
  // The lambda outlives this call, so it keeps a Ref rather than the reference itself: the Ref can
  // be tested once the component is gone.
  engine::Ref<engine::Component> alive(&owner);
  owner.engine().GetSystem<engine::PlatformServices>().web().Get(
      url, [alive, onError = std::move(onError),
            onSuccess = std::move(onSuccess)](const engine::WebResponse& r) {
        if (!alive) return;
        if (r.ok) {
          if (onSuccess) onSuccess(r.body);
        } else if (onError) {
          onError(r.error);
        }
      });
}

}  // namespace fairground
