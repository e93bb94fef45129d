// The JSON state dump of the headless runner.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace fairground::sim {

nlohmann::json DumpPreferences(engine::Engine& engine);
nlohmann::json DumpState(engine::Engine& engine, const std::string& label);

}  // namespace fairground::sim
