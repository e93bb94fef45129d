#include "app/headless/StateDump.h"

#include <variant>

#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"

namespace fairground::sim {

nlohmann::json DumpPreferences(engine::Engine& engine) {
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& entry : engine.prefs().All())
    std::visit([&](const auto& v) { prefs[entry.key] = v; }, entry.value);
  return prefs;
}

nlohmann::json DumpState(engine::Engine& engine, const std::string& label) {
  nlohmann::json dump;
  dump["dump"] = label;
  dump["time"] = engine.clock().time();
  dump["frame"] = engine.clock().frameCount();
  engine::Scene* scene = engine.activeScene();
  dump["scene"] = scene ? scene->name() : "";
  dump["preferences"] = DumpPreferences(engine);
  return dump;
}

}  // namespace fairground::sim
