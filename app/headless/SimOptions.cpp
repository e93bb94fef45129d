/*
 * Reads the words once from left to right, each flag writing its value into a SimOptions that
 * starts with the defaults. The first bad word ends the parse with its reason, and no options are
 * returned. Rules between flags are checked only after the loop, so the order of the flags does
 * not matter. When a flag with a value is repeated, the last one wins.
 */
#include "app/headless/SimOptions.h"

#include <charconv>
#include <cmath>

#include "app/headless/SimValues.h"
#include "engine/net/Url.h"
#include "game/content/GameScenes.h"

namespace fairground::sim {

namespace {

// Writes `out` only on success, so the caller's earlier value survives a refused text.
bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
  auto v = ParseNumberIn(text, lo, hi);
  if (v) out = *v;
  return v.has_value();
}

// std::from_chars takes no leading space or sign, and reports an empty text or one past 64 bits as
// an error. It stops quietly at the first character that is no digit, so the end is compared too:
// "12x" is refused, though `out` then already holds 12.
bool ParseU64(const std::string& text, std::uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string SimUsage() {
  return "usage: fairground sim [--data-dir DIR] [--seed N] [--dt SECONDS] [--seconds N] "
         "[--scene NAME] [--script FILE|-] [--ui-events] [--house-ads URL] [--assets PATH]\n"
         "                      [--hash-every FRAMES]\n"
         "       fairground sim --autoplay [--until-level N] [--minutes M] [--ads never|always] "
         "[--report DIR] [--stats] [--data-dir DIR] [--seed N] [--dt SECONDS] [--hash-every "
         "FRAMES]";
}

std::variant<SimOptions, ArgumentError> ParseSimArguments(const std::vector<std::string>& args) {
  SimOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves `i` on to the flag's value, so the loop does not read that word as a flag; call it
    // once per flag. Null means the flag was the last word. The next word is taken whatever it
    // looks like, even when it starts with two dashes.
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
      // The message spells the limits out, so a change of the constants needs a change of the text
      // as well.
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
      // The address is parsed only to check it; the text is kept as given.
      if (!v || !engine::ParseHttpUrl(*v))
        return ArgumentError{"--house-ads needs an http:// or https:// address"};
      o.houseAds = *v;
    } else if (flag == "--hash-every") {
      const std::string* v = value();
      double frames = 0;
      // Read as a double and compared with its floor to refuse fractions: 2.5 fails, 250 passes.
      // The upper limit is far below the point where a double skips whole numbers, so the cast is
      // exact.
      if (!v || !ParseNumber(*v, 1, 100000000, frames) || frames != std::floor(frames))
        return ArgumentError{"--hash-every needs a whole number of frames, 1 to 100000000"};
      o.hashEvery = static_cast<std::uint64_t>(frames);
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--until-level") {
      const std::string* v = value();
      double level = 0;
      // The same whole-number test: 3 passes, 3.5 does not. The 6 in the message is
      // kTopShownLevel.
      if (!v || !ParseNumber(*v, 1, kTopShownLevel, level) || level != std::floor(level))
        return ArgumentError{"--until-level needs a park level as the player sees it, 1 to 6"};
      o.untilLevel = static_cast<int>(level);
    } else if (flag == "--minutes") {
      const std::string* v = value();
      double minutes = 0;
      if (!v || !ParseNumber(*v, 0, kMaxRunSeconds / 60, minutes))
        return ArgumentError{"--minutes needs game minutes, from 0 to 16666"};
      o.minutes = minutes;
    } else if (flag == "--ads") {
      const std::string* v = value();
      if (!v || (*v != "never" && *v != "always"))
        return ArgumentError{"--ads needs never or always"};
      o.adsAlways = *v == "always";
    } else if (flag == "--report") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--report needs a folder"};
      o.reportDir = *v;
    } else if (flag == "--stats") {
      o.stats = true;
    } else if (flag == "--assets") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--assets needs a folder or a .zip archive"};
      o.assets = *v;
    } else if (flag == "--ui-events") {
      o.uiEvents = true;
    } else if (flag == "--scene") {
      const std::string* v = value();
      if (!v || v->empty()) return ArgumentError{"--scene needs a scene name"};
      // Checked here so that a mistyped name is answered with the list of scenes before any game
      // is started.
      if (*v != kGameScene && *v != kMainMenuScene)
        return ArgumentError{"--scene: there is no scene '" + *v + "' (the scenes are '" +
                             kMainMenuScene + "' and '" + kGameScene + "')"};
      o.scene = *v;
    } else {
      return ArgumentError{"unknown argument '" + flag + "'"};
    }
  }
  // The optionals count as given whatever they hold, so `--minutes 0` also needs --autoplay.
  const bool botFlags = o.untilLevel || o.minutes || o.adsAlways || o.reportDir || o.stats;
  if (botFlags && !o.autoplay)
    return ArgumentError{
        "--until-level, --minutes, --ads, --report and --stats go with --autoplay"};
  // The bot and a script would both drive the same avatar, and RunSim runs just one of them.
  if (o.autoplay && o.scriptPath)
    return ArgumentError{"--autoplay plays by itself: leave out --script"};
  if (o.autoplay && o.scene != kGameScene)
    return ArgumentError{"--autoplay plays the scene '" + std::string(kGameScene) + "'"};
  return o;
}

}  // namespace fairground::sim
