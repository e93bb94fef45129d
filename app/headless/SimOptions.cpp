#include "app/headless/SimOptions.h"

#include <charconv>
#include <cmath>

namespace fairground::sim {

namespace {

bool ParseDouble(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool ParseU64(const std::string& text, std::uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string SimUsage() {
  return "usage: fairground sim [--data-dir DIR] [--seed N] [--dt SECONDS] [--seconds N] "
         "[--scene NAME] [--script FILE|-] [--ui-events]";
}

std::variant<SimOptions, ArgumentError> ParseSimArguments(const std::vector<std::string>& args) {
  SimOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (flag == "--data-dir") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--data-dir needs a folder"};
      o.dataDir = *v;
    } else if (flag == "--seed") {
      const std::string* v = value();
      if (!v || !ParseU64(*v, o.seed)) return ArgumentError{"--seed needs a whole number"};
    } else if (flag == "--dt") {
      const std::string* v = value();
      if (!v || !ParseDouble(*v, o.frameSeconds) || o.frameSeconds <= 0 || o.frameSeconds > 1)
        return ArgumentError{"--dt needs a frame time in seconds, above 0 and at most 1"};
    } else if (flag == "--seconds") {
      const std::string* v = value();
      if (!v || !ParseDouble(*v, o.runSeconds) || o.runSeconds < 0)
        return ArgumentError{"--seconds needs a number of seconds, 0 or more"};
    } else if (flag == "--script") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--script needs a file, or - for standard input"};
      o.scriptPath = *v;
    } else if (flag == "--ui-events") {
      o.uiEvents = true;
    } else if (flag == "--scene") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--scene needs a scene name"};
      o.scene = *v;
    } else {
      return ArgumentError{"unknown argument '" + flag + "'"};
    }
  }
  return o;
}

}  // namespace fairground::sim
