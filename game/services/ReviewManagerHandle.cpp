/*
 * Starts the platform's review flow from a component's coroutine and counts the starts, not the
 * outcomes.
 */
#include "game/services/ReviewManagerHandle.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/services/PlatformServices.h"

namespace fairground {

engine::Routine RunReviewFlow(engine::Component& owner) {
  auto& review = owner.engine().GetSystem<engine::PlatformServices>().review();
  // Captures only the service, so the callback does not depend on the owner still existing. The
  // routine waits one frame, not for the answer.
  review.RequestReviewFlow([&review](std::optional<std::string> error) {
    if (error)
      engine::Log::Error("Error");
    else
      review.LaunchReviewFlow();
  });
  co_await engine::NextFrame();
}

void ReviewManagerHandle::ReviewRequest() {
  if (engine().GetSystem<engine::PlatformServices>().platform() != engine::PlatformKind::Android)
    return;
  // Reached on Android only, so other platforms leave the count unchanged.
  ++requestsStarted;
  StartCoroutine(RunReviewFlow(*this));
}

void AndroidReviewManager::ReviewRequest() {
  ++requestsStarted;
  StartCoroutine(RunReviewFlow(*this));
}

}  // namespace fairground
