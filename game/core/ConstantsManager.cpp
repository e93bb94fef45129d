/*
 * Sets the kOnce preference to 1 when the component is enabled, if it still reads 0.
 */
#include "game/core/ConstantsManager.h"

#include "engine/storage/Preferences.h"

namespace fairground {

void ConstantsManager::OnEnable() {
  auto& p = engine().prefs();
  if (p.GetInt(prefs::kOnce) == 0) p.SetInt(prefs::kOnce, 1);
}

}  // namespace fairground
