/*
 * Adds the core's live values to the JSON state dump. Each block reads one singleton and writes
 * its keys only if that singleton exists, so without a UIManager the HUD text keys are absent
 * altogether.
 */
#include "game/core/CoreStateDump.h"

#include "engine/ui/Text.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"

namespace fairground {

namespace {
// An unset text gives null, which keeps its key in the dump and tells it apart from an empty
// string.
nlohmann::json TextOf(const engine::Ref<engine::Text>& t) {
  return t ? nlohmann::json(t->text()) : nlohmann::json(nullptr);
}
}  // namespace

void CoreStateDump::WriteState(engine::Engine&, nlohmann::json& dump) const {
  if (auto* economy = EconomyManager::Instance()) dump["balance"] = economy->currentMoney;
  auto* ui = UIManager::Instance();
  if (ui) {
    dump["cashText"] = TextOf(ui->cashText);
    dump["levelText"] = TextOf(ui->levelUpTopText);
    dump["satisfactionText"] = TextOf(ui->satisfactionText);
    dump["visitorsText"] = TextOf(ui->totalCustomersText);
  }
  if (auto* gm = GameManager::Instance()) {
    dump["level"] = gm->gameLevel;
    dump["satisfaction"] = gm->satisfactionLevel;
    dump["allInitiated"] = gm->allInitiated;
    dump["countdown"] = {{"timeRemaining", RoundForDump(gm->timeRemaining)},
                         {"running", gm->timerIsRunning}};
  }
  // The notice takes its text from UIManager, so that entry is null when only the UIManager is
  // absent.
  if (auto* refs = ReferenceManager::Instance(); refs && refs->AdObject)
    dump["notice"] = {{"active", refs->AdObject->activeInHierarchy()},
                      {"text", ui ? TextOf(ui->timeText) : nlohmann::json(nullptr)}};
}

}  // namespace fairground
