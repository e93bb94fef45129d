/*
 * Writes the level number into the panel each time it is enabled and starts a timer that switches
 * the panel's object off again.
 */
#include "game/ui/LevelUpPanelHandler.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace fairground {

void LevelUpPanelHandler::OnEnable() {
  // gameLevel counts from 0, so a stored 4 is shown as 5. Without a manager or a text the number
  // is left as it is, but the timer below still runs.
  if (GameManager* gm = GameManager::Instance(); gm && levelUpText)
    levelUpText->SetText(std::to_string(gm->gameLevel + 1));
  CancelInvoke();  // a panel shown again counts its 3 s afresh
  Invoke(&LevelUpPanelHandler::DisableNow, kShowSeconds);
}

void LevelUpPanelHandler::DisableNow() { gameObject().SetActive(false); }

bool LevelUpPanelHandler::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<LevelUpPanelHandler> ops[] = {
      {"DisableNow", &LevelUpPanelHandler::DisableNow}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
