/*
 * Looks up the tagged loading overlay and replays the one shared burst object on demand.
 */
#include "game/core/ReferenceManager.h"

#include "engine/core/Engine.h"
#include "game/core/GameTags.h"

namespace fairground {

void ReferenceManager::Awake() { loadingBar = engine().FindWithTag(tags::kLoading); }

void ReferenceManager::CallBurstParticles(const engine::Transform& where) {
  if (!sphereBurst) return;
  // Off first, so that switching on is a fresh activation even during a burst.
  sphereBurst->SetActive(false);
  sphereBurst->transform().SetPosition(where.position());
  sphereBurst->SetActive(true);
}

}  // namespace fairground
