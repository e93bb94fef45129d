// The date-time text an establishment stores when the app quits and reads back at the next
// start. One fixed form, "YYYY-MM-DD HH:MM:SS" in UTC, so neither the device's locale nor a
// change of time zone or summer time can move the returning player's bonus.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"

namespace fairground {

std::string FormatQuitTime(engine::WallTime time);
// Nothing for text that is not exactly that form or names an impossible date.
std::optional<engine::WallTime> ParseQuitTime(std::string_view text);

}  // namespace fairground
