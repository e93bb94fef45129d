#include "game/core/ReferenceManager.h"

#include "engine/core/Engine.h"

namespace fairground {

void ReferenceManager::Awake() { loadingBar = engine().FindWithTag("Loading"); }

void ReferenceManager::CallBurstParticles(const engine::Transform& where) {
  if (!sphereBurst) return;
  sphereBurst->SetActive(false);
  sphereBurst->transform().SetPosition(where.position());
  sphereBurst->SetActive(true);
}

}  // namespace fairground
