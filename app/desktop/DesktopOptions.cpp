/*
 * Turns the words of a command line into a checked DesktopOptions, or into a single error with its
 * reason. ParseDesktopArguments walks the arguments once from left to right, reads the numeric
 * ones through ParseNumber, and stops at the first bad one. Defaults that hang on more than one
 * option are settled after the walk, so the order of the options does not change them.
 * RenderPartsLeftOn reads a separate comma-separated list.
 */
#include "app/desktop/DesktopOptions.h"

#include <charconv>
#include <cmath>

#include "engine/net/Url.h"
#include "game/content/GameScenes.h"

namespace fairground::desktop {

namespace {

// Succeeds only if the whole text is one number: "30" gives 30, while "30x", "30 " and an empty
// text are refused. `out` may have changed even so, as "30x" stores 30 before the end check fails,
// so callers must drop it on false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars for floats is in g++ 12; it takes no leading '+' or spaces, as wanted here.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also accepts "inf" and "nan". A nan would pass the --ui-scale range test, since
    // both comparisons with it are false, so isfinite has to turn it away here.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
  } else {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    // A whole number too large for the type comes back as an error in `ec`, so it is refused
    // rather than wrapped.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  }
}

}  // namespace

// Starts with every part on and strikes out the names it finds. Spaces are not trimmed, so
// "shadows, ui" turns off the shadows but not the UI.
RenderParts RenderPartsLeftOn(std::string_view off) {
  RenderParts parts;
  while (!off.empty()) {
    const std::size_t comma = off.find(',');
    const std::string_view name = off.substr(0, comma);
    if (name == "shadows") parts.shadows = false;
    if (name == "effects") parts.effects = false;
    if (name == "ui") parts.ui = false;
    // The last name needs its own case: npos + 1 wraps to 0, which would hand back the same text
    // for ever. A trailing comma leaves an empty rest and ends the loop.
    off = comma == std::string_view::npos ? std::string_view{} : off.substr(comma + 1);
  }
  return parts;
}

// The limits and defaults quoted here are plain text, so change them together with the checks in
// ParseDesktopArguments and the initial values in DesktopOptions.
std::string DesktopUsage() {
  return "usage: fairground [--data-dir DIR] [--assets PATH] [--size WxH] [--ui-scale S]\n"
         "                  [--frames N] [--screenshot FILE.png] [--stats] [--synthetic N]\n"
         "                  [--house-ads URL] [--open-house-ad] [--scene NAME] [--gles]\n"
         "                  [--press BUTTON@FRAME]...\n"
         "                  [--full-park] [--goto NAME] [--script FILE] [--draw-from N]\n"
         "       fairground sim ...   (the headless runner; see `fairground sim --help`)\n"
         "  --data-dir DIR     keep the park's save here instead of the XDG data folder\n"
         "  --assets PATH      read the assets from this folder or zip (build/assets.zip)\n"
         "  --size WxH         window size in points (default 540x960)\n"
         "  --ui-scale S       HUD size relative to its fit to the window, 0.5 to 3 (default 1)\n"
         "  --frames N         stop after N frames, stepping the game 1/30 s per frame\n"
         "  --screenshot FILE  save the last frame as a PNG (120 frames unless --frames)\n"
         "  --stats            print frame-time and draw-call figures when done\n"
         "  --synthetic N      add N extra renderers around the park (render budget checks)\n"
         "  --house-ads URL    fetch the cross-promotion catalogue from URL (http or https)\n"
         "  --open-house-ad    open the house advert as soon as one is ready\n"
         "  --scene NAME       open on \"Main Menu\" (default) or \"Game\" (straight to the park)\n"
         "  --press B@N        press the button named B after frame N (screenshots of menus)\n"
         "  --full-park        build every site and open the whole park (screenshots, budgets)\n"
         "  --goto NAME        put the avatar at the named object, as the runner's goto does\n"
         "  --script FILE      play a runner script's wait, cash, goto, press... lines as the\n"
         "                     game runs (unattended runs: screenshots of panels and places)\n"
         "  --draw-from N      with --frames: step the frames before N without drawing them\n"
         "  --gles             draw on an OpenGL ES 3.0 context (as on phones) instead of GL 3.3";
}

// `args` must not hold the program's name, since the first element is already read as an option. A
// repeated option replaces its earlier value, except --press, which adds to the list. --help does
// not end the walk, so a bad argument after it still gives an error.
std::variant<DesktopOptions, DesktopArgumentError> ParseDesktopArguments(
    const std::vector<std::string>& args) {
  DesktopOptions o;
  bool framesGiven = false, sceneGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the next argument, so the loop does not read the value as an option; false
    // means nothing follows. The value is taken as it stands, dashes included, so "--draw-from -1"
    // gets as far as the range check.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return DesktopArgumentError{"--data-dir needs a folder"};
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return DesktopArgumentError{"--assets needs a folder or a .zip"};
      o.assets = v;
    } else if (a == "--house-ads") {
      if (!value(v) || !engine::ParseHttpUrl(v))
        return DesktopArgumentError{"--house-ads needs an http:// or https:// address"};
      o.houseAds = v;
    } else if (a == "--open-house-ad") {
      o.openHouseAd = true;
    } else if (a == "--scene") {
      if (!value(v) || (v != kMainMenuScene && v != kGameScene))
        return DesktopArgumentError{"--scene needs \"Main Menu\" or \"Game\""};
      o.scene = v;
      sceneGiven = true;
    } else if (a == "--press") {
      // The last '@' splits the value, so a button's name may hold one itself: "A@B@5" is button
      // "A@B" at frame 5.
      const auto at = value(v) ? v.rfind('@') : std::string::npos;
      DesktopOptions::Press press;
      if (at == std::string::npos || at == 0 || !ParseNumber(v.substr(at + 1), press.frame) ||
          press.frame < 0)
        return DesktopArgumentError{"--press needs BUTTON@FRAME, a button's name and a frame"};
      press.button = v.substr(0, at);
      o.presses.push_back(std::move(press));
    } else if (a == "--full-park") {
      o.fullPark = true;
    } else if (a == "--goto") {
      if (!value(v) || v.empty()) return DesktopArgumentError{"--goto needs an object's name"};
      o.gotoObject = v;
    } else if (a == "--draw-from") {
      if (!value(v) || !ParseNumber(v, o.drawFrom) || o.drawFrom < 0)
        return DesktopArgumentError{"--draw-from needs a frame number, 0 or more"};
    } else if (a == "--script") {
      if (!value(v) || v.empty()) return DesktopArgumentError{"--script needs a file name"};
      o.script = v;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return DesktopArgumentError{"--screenshot needs a file name"};
      o.screenshot = v;
    } else if (a == "--frames") {
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 1)
        return DesktopArgumentError{"--frames needs a whole number of at least 1"};
      framesGiven = true;
    } else if (a == "--synthetic") {
      if (!value(v) || !ParseNumber(v, o.synthetic) || o.synthetic < 0 || o.synthetic > 100000)
        return DesktopArgumentError{"--synthetic needs a count from 0 to 100000"};
    } else if (a == "--ui-scale") {
      if (!value(v) || !ParseNumber(v, o.uiScale) || o.uiScale < 0.5f || o.uiScale > 3.0f)
        return DesktopArgumentError{"--ui-scale needs a number from 0.5 to 3"};
    } else if (a == "--size") {
      // "800x600" splits at the first 'x'. In "800x600x2" the height's text is "600x2", which
      // ParseNumber refuses for its tail.
      const auto x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
          o.width > 16384 || o.height > 16384)
        return DesktopArgumentError{"--size needs WIDTHxHEIGHT, each from 64 to 16384"};
    } else {
      return DesktopArgumentError{"unknown argument '" + a + "'"};
    }
  }
  // Decided after the loop, so 30 frames asked for before or after --screenshot stay 30.
  if (o.screenshot && !framesGiven) o.frames = kDefaultScreenshotFrames;
  // Views of the park open on it.
  if ((o.fullPark || !o.gotoObject.empty()) && !sceneGiven) o.scene = kGameScene;
  return o;
}

}  // namespace fairground::desktop
