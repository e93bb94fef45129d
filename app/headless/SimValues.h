// Number and text checks for the runner's command line and script. Every number has a range
// (docs/sim.md lists them); a value outside it is refused before anything runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AdNetwork.h"

namespace fairground::sim {

// Frame time (--dt): from a millisecond (a walk of 60 s is still 60,000 frames) to a second.
inline constexpr double kMinFrameSeconds = 0.001;
inline constexpr double kMaxFrameSeconds = 1.0;
// Game time in one go (--seconds, wait): about 11.5 days.
inline constexpr double kMaxRunSeconds = 1'000'000;
// Frames in one go (frames).
inline constexpr std::int64_t kMaxFrames = 100'000'000;
// Time away (clock +S, restart away S), each jump and all of a script's jumps together: 100
// years, well inside what the wall clock can count.
inline constexpr double kMaxAwaySeconds = 100.0 * 365 * 24 * 3600;

// A finite decimal number in [lo, hi]; nothing for text that is not wholly a number.
std::optional<double> ParseNumberIn(const std::string& text, double lo, double hi);
std::optional<double> ParseSeconds(const std::string& text, double max = kMaxRunSeconds);
std::optional<std::int64_t> ParseCount(const std::string& text);  // 0 to kMaxFrames
std::optional<int> ParseInt(const std::string& text);
// A number a float holds without turning infinite.
std::optional<float> ParseFloat(const std::string& text);
std::optional<engine::AdFormat> ParseAdFormatName(const std::string& text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace fairground::sim
