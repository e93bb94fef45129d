/*
 * Looks the avatar up afresh on each call; the tag search runs only while the reference manager or
 * its player is missing.
 */
#include "game/player/ActiveAvatar.h"

#include "engine/core/Engine.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"

namespace fairground {

engine::GameObject* ActiveAvatar() {
  if (auto* refs = ReferenceManager::Instance(); refs && refs->player) return refs->player.get();
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->FindWithTag(tags::kPlayer) : nullptr;
}

}  // namespace fairground
