/*
 * Reads the stored park level once at start and, when called, switches on the listed wall objects,
 * passing over null entries and those already on.
 */
#include "game/building/GateBuildDone.h"

#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConstantsManager.h"
#include "game/persistence/PrefKeys.h"

namespace fairground {

void GateBuildDone::Start() {
  auto* constants = ConstantsManager::Instance();
  // Without a constants manager the key falls back to prefs::kLevelNumber.
  levelNo = engine().prefs().GetInt(constants ? constants->levelNumber
                                              : std::string(prefs::kLevelNumber));
}

void GateBuildDone::ActivateWallBasePath() {
  for (const auto& o : wallsbases)
    if (o && !o->activeSelf()) o->SetActive(true);
}

}  // namespace fairground
