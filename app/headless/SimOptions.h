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
  // Prints a `hash` event every this many frames (0: never).
  std::uint64_t hashEvery = 0;

  // The bot plays instead of a script (see AutoPlayer).
  bool autoplay = false;
  // Stop once the park shows this level (1 to 6); without --minutes the run ends there.
  std::optional<int> untilLevel;
  // Game minutes to play; without it the bot plays until the level, at most kAutoplayMaxMinutes.
  std::optional<double> minutes;
  // The bot watches rewarded adverts when the game offers them.
  bool adsAlways = false;
  // Where report.json, report.md and report.svg go.
  std::optional<std::filesystem::path> reportDir;
  // Memory, object and routine figures every game hour, and the run's speed at the end.
  bool stats = false;
  // The assets: a folder or a zip archive (build/assets.zip); the built-in folder when empty.
  std::filesystem::path assets;
};

inline constexpr double kAutoplayMaxMinutes = 600;
inline constexpr int kTopShownLevel = 6;

struct ArgumentError {
  std::string reason;
};

// `args` are the words after "sim".
std::variant<SimOptions, ArgumentError> ParseSimArguments(const std::vector<std::string>& args);

std::string SimUsage();

}  // namespace fairground::sim
