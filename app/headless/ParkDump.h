// The park part of the runner's dump: the avatar, build sites, establishments, the progress bar
// and the out-of-cash panel, trees and tree regions.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace fairground::sim {

void DumpPark(engine::Engine& engine, nlohmann::json& dump);

}  // namespace fairground::sim
