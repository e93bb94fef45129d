// Command line of `fairground sim`: parsed into options, or a one-line reason for exit code 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fairground::sim {

struct SimOptions {
  std::optional<std::filesystem::path> dataDir;
  std::uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  double runSeconds = 0;
  std::string scene = "Game";
  // A script file, or "-" for standard input.
  std::optional<std::string> scriptPath;
  // Also print every change of a HUD or panel text as an event.
  bool uiEvents = false;
  // Replaces the content's cross-promotion catalogue address.
  std::string houseAds;
};

struct ArgumentError {
  std::string reason;
};

// `args` are the words after "sim".
std::variant<SimOptions, ArgumentError> ParseSimArguments(const std::vector<std::string>& args);

std::string SimUsage();

}  // namespace fairground::sim
