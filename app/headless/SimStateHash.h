// The state hash of a run: one number over the parts of the game's state dump that make a run
// what it is (balance, level, goal, preferences, files, sites, establishments, trees). Two runs
// with the same seed and script print the same hashes; a run that went another way differs.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace fairground::sim {

// 16 hex digits (FNV-1a, 64 bits) over the hashed fields of `dump`, in a fixed order.
std::string StateHash(const nlohmann::json& dump);

}  // namespace fairground::sim
