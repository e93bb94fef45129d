/*
 * Gathers the running game's state into one JSON object, reading the managers through their
 * Instance() pointers and the record files from disk. DumpState fills the scene and manager
 * fields, lets DumpPark add to the same object, then attaches preferences and files. A missing
 * manager leaves its fields out, while a missing text object gives a null value.
 */
#include "app/headless/StateDump.h"

#include <cmath>
#include <variant>

#include "app/headless/ParkDump.h"
#include "engine/core/Engine.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"

namespace fairground::sim {

namespace {
nlohmann::json TextOf(const engine::Ref<engine::Text>& t) {
  return t ? nlohmann::json(t->text()) : nlohmann::json(nullptr);
}
}  // namespace

nlohmann::json DumpPreferences(engine::Engine& engine) {
  nlohmann::json prefs = nlohmann::json::object();
  // The visitor stores the held type itself, so a number stays a number in the JSON.
  for (const auto& entry : engine.prefs().All())
    std::visit([&](const auto& v) { prefs[entry.key] = v; }, entry.value);
  return prefs;
}

nlohmann::json DumpFiles(const std::filesystem::path& dataFolder) {
  // The game's record files: everything in the folder that is not the engine's own.
  nlohmann::json files = nlohmann::json::object();
  // With an error code, a folder that can't be opened gives no entries and an empty object instead
  // of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    // StateHash covers the files field, so a log let in here would change the hash. The prefix
    // test also drops siblings such as prefs.sqlite-wal.
    if (name.starts_with("prefs.sqlite") || name.starts_with(".") || name == "fairground.log" ||
        name == "analytics.jsonl" || name.find(".damaged-") != std::string::npos)
      continue;
    // Contents stay raw text, so even a change of spacing in a record alters the hash.
    files[name] = engine::ReadWholeFile(entry.path()).value_or("");
  }
  return files;
}

nlohmann::json DumpState(engine::Engine& engine, const std::string& label,
                         const std::filesystem::path& dataFolder) {
  nlohmann::json dump;
  dump["dump"] = label;
  dump["frame"] = engine.clock().frameCount();
  engine::Scene* scene = engine.activeScene();
  dump["scene"] = scene ? scene->name() : "";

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
    dump["allInitiated"] = gm->allInitiated;
    dump["countdown"] = {{"timeRemaining", RoundForDump(gm->timeRemaining)},
                         {"running", gm->timerIsRunning}};
  }
  // The notice needs only refs and its AdObject; without the UI manager its text is null.
  if (auto* refs = ReferenceManager::Instance(); refs && refs->AdObject)
    dump["notice"] = {{"active", refs->AdObject->activeInHierarchy()},
                      {"text", ui ? TextOf(ui->timeText) : nlohmann::json(nullptr)}};
  DumpPark(engine, dump);
  dump["preferences"] = DumpPreferences(engine);
  dump["files"] = DumpFiles(dataFolder);
  return dump;
}

}  // namespace fairground::sim
