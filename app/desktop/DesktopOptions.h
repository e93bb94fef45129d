// The desktop game's command line: where the park is saved, the window, the UI scale, and the
// unattended runs (a fixed number of frames, a screenshot, frame statistics, a synthetic scene).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fairground::desktop {

struct DesktopOptions {
  std::optional<std::filesystem::path> dataDir;
  std::filesystem::path assets;  // a folder or a zip archive; the built-in folder when empty
  std::optional<std::filesystem::path> screenshot;  // PNG written after the last frame
  int frames = 0;                 // 0: play until closed; otherwise stop after this many frames
  int width = 540, height = 960;  // window points; portrait like the phone
  float uiScale = 1;
  int synthetic = 0;   // extra renderers laid out over the park (render budget checks)
  bool stats = false;  // print frame-time and draw-call figures on exit
  bool help = false;
  std::string houseAds;             // replaces the content's cross-promotion catalogue address
  bool openHouseAd = false;         // opens the house advert as soon as one is ready (screenshots)
  std::string scene = "Main Menu";  // the scene the window opens on ("Game": straight to the park)
  // Buttons pressed by name after the given frame (unattended screenshots of menus and panels).
  struct Press {
    std::string button;
    int frame = 0;
  };
  std::vector<Press> presses;
  bool fullPark = false;      // every site built and the whole park open (screenshots, budgets)
  std::string gotoObject;     // the avatar stands at this object (screenshots of one place)
  std::optional<std::filesystem::path> script;  // runner script lines played as the game runs
  int drawFrom = 0;  // unattended runs: frames before this one are stepped without drawing
  bool gles = false;          // an OpenGL ES 3.0 context, as phones have, instead of GL 3.3 core

  bool unattended() const { return frames > 0; }
};

// Unattended runs step the game by this much per frame, so a screenshot of frame N shows the
// same moment on every machine (frame 75 is past the loading screen).
inline constexpr double kUnattendedFrameSeconds = 1.0 / 30.0;
inline constexpr int kDefaultScreenshotFrames = 120;

// The parts of a frame FAIRGROUND_RENDER_OFF (a comma-separated list of "shadows", "effects",
// "ui") leaves out, to measure what each costs; unknown names are ignored.
struct RenderParts {
  bool shadows = true, effects = true, ui = true;
};
RenderParts RenderPartsLeftOn(std::string_view off);

struct DesktopArgumentError {
  std::string reason;
};

std::variant<DesktopOptions, DesktopArgumentError> ParseDesktopArguments(
    const std::vector<std::string>& args);
std::string DesktopUsage();

}  // namespace fairground::desktop
