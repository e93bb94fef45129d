// The JSON state dump of the headless runner: the preferences, the game's JSON files and the
// state the game's components own. Every field is documented in docs/sim.md.
#pragma once

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace fairground::sim {

// Rounded to thousandths for the output, and never "-0".
inline double RoundForDump(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;
}

nlohmann::json DumpPreferences(engine::Engine& engine);
nlohmann::json DumpFiles(const std::filesystem::path& dataFolder);
nlohmann::json DumpState(engine::Engine& engine, const std::string& label,
                         const std::filesystem::path& dataFolder);

}  // namespace fairground::sim
