#include "app/headless/SimOptions.h"

#include <charconv>

#include "app/headless/SimValues.h"
#include "engine/net/Url.h"
#include "game/content/GameScenes.h"

namespace fairground::sim {

namespace {

bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
  auto v = ParseNumberIn(text, lo, hi);
  if (v) out = *v;
  return v.has_value();
}

bool ParseU64(const std::string& text, std::uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string SimUsage() {
  return "usage: fairground sim [--data-dir DIR] [--seed N] [--dt SECONDS] [--seconds N] "
         "[--scene NAME] [--script FILE|-] [--ui-events] [--house-ads URL]";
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
      if (!v || !ParseNumber(*v, kMinFrameSeconds, kMaxFrameSeconds, o.frameSeconds))
        return ArgumentError{"--dt needs a frame time in seconds, from 0.001 to 1"};
    } else if (flag == "--seconds") {
      const std::string* v = value();
      if (!v || !ParseNumber(*v, 0, kMaxRunSeconds, o.runSeconds))
        return ArgumentError{"--seconds needs a number of seconds, from 0 to 1000000"};
    } else if (flag == "--script") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--script needs a file, or - for standard input"};
      o.scriptPath = *v;
    } else if (flag == "--house-ads") {
      const std::string* v = value();
      if (!v || !engine::ParseHttpUrl(*v))
        return ArgumentError{"--house-ads needs an http:// or https:// address"};
      o.houseAds = *v;
    } else if (flag == "--ui-events") {
      o.uiEvents = true;
    } else if (flag == "--scene") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--scene needs a scene name"};
      if (*v != kGameScene && *v != kMainMenuScene)
        return ArgumentError{"--scene: there is no scene '" + *v + "' (the scenes are '" +
                             kMainMenuScene + "' and '" + kGameScene + "')"};
      o.scene = *v;
    } else {
      return ArgumentError{"unknown argument '" + flag + "'"};
    }
  }
  return o;
}

}  // namespace fairground::sim
