// The JSON state dump of the headless runner: the preferences, the game's JSON files and the
// state the game's components own. Every field is documented in docs/sim.md.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace fairground::sim {

nlohmann::json DumpPreferences(engine::Engine& engine);
nlohmann::json DumpFiles(const std::filesystem::path& dataFolder);
nlohmann::json DumpState(engine::Engine& engine, const std::string& label,
                         const std::filesystem::path& dataFolder);

}  // namespace fairground::sim
