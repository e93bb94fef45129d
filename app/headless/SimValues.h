// Number parsing for the runner's command line and script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/AdNetwork.h"

namespace fairground::sim {

std::optional<double> ParseSeconds(const std::string& text);      // finite, >= 0
std::optional<std::int64_t> ParseCount(const std::string& text);  // >= 0
std::optional<int> ParseInt(const std::string& text);
std::optional<float> ParseFloat(const std::string& text);
std::optional<engine::AdFormat> ParseAdFormatName(const std::string& text);

}  // namespace fairground::sim
