// How the desktop reads the player: window coordinates into the game's screen, keys and sticks
// into walking axes, and the command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/desktop/AppLifecycle.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/Gamepads.h"
#include "app/desktop/Surface.h"

namespace fairground::desktop {
namespace {

using engine::Vec2;

// The window counts y down from the top and the game counts it up from the bottom, so y is scaled
// to pixels and then flipped. In the high-DPI case the point (100, 200) doubles to (200, 400), and
// 1920 - 400 gives 1520.
TEST(Surface, WindowPointsBecomeUiPixelsFromTheBottomLeft) {
  struct Case {
    const char* name;
    Vec2 window, drawable;
    float uiScale;
    Vec2 point, ui;
  };
  const Case cases[] = {
      {"plain window, top-left corner", {540, 960}, {540, 960}, 1, {0, 0}, {0, 960}},
      {"plain window, bottom-right", {540, 960}, {540, 960}, 1, {540, 960}, {540, 0}},
      {"high-DPI doubles the pixels", {540, 960}, {1080, 1920}, 1, {100, 200}, {200, 1520}},
      // The canvases apply the UI scale themselves: the pointer stays in real pixels.
      {"UI scale 2 leaves the pixels alone", {540, 960}, {1080, 1920}, 2, {100, 200}, {200, 1520}},
      {"landscape", {1280, 720}, {1280, 720}, 1, {640, 360}, {640, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s{c.window, c.drawable, c.uiScale};
    const Vec2 ui = s.WindowToUi(c.point);
    EXPECT_FLOAT_EQ(ui.x, c.ui.x);
    EXPECT_FLOAT_EQ(ui.y, c.ui.y);
    // Drawing goes the other way and must land where the pointer was.
    const Vec2 back = s.UiToImGui(ui);
    EXPECT_FLOAT_EQ(back.x, c.point.x);
    EXPECT_FLOAT_EQ(back.y, c.point.y);
    // Touches arrive as fractions of the window, so the point is divided by the window's size
    // first and must reach the same pixel as the pointer. The looser tolerance allows for the
    // rounding of that division.
    const Vec2 touch = s.TouchToUi({c.point.x / c.window.x, c.point.y / c.window.y});
    EXPECT_NEAR(touch.x, c.ui.x, 1e-3f);
    EXPECT_NEAR(touch.y, c.ui.y, 1e-3f);
  }
  Surface odd{{540, 960}, {540, 960}, 0};  // a zero scale would divide by zero
  EXPECT_GT(odd.uiScreenSize().x, 0);
}

// Being away has two causes, lost focus and minimising, and the return is reported only when
// neither is left. Minimised, lost, restored, gained gives B at the first event, nothing at the
// second, nothing at the third because focus is still missing, and F at the fourth.
TEST(AppLifecycle, FocusAndMinimiseTellTheBackgroundAndTheReturnOnceEach) {
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  auto app = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  const SDL_Event lost = window(SDL_WINDOWEVENT_FOCUS_LOST),
                  gained = window(SDL_WINDOWEVENT_FOCUS_GAINED),
                  minimised = window(SDL_WINDOWEVENT_MINIMIZED),
                  restored = window(SDL_WINDOWEVENT_RESTORED),
                  moved = window(SDL_WINDOWEVENT_MOVED);
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::string reports;  // B background, F foreground
  };
  const Case cases[] = {
      {"focus lost and gained", {lost, gained}, "BF"},
      {"minimise and restore, focus going with it", {minimised, lost, restored, gained}, "BF"},
      {"restored but not yet focused stays away", {minimised, lost, restored}, "B"},
      {"focused while still minimised stays away", {minimised, gained}, "B"},
      {"nothing to tell", {gained, moved, restored}, ""},
      {"a phone's own events",
       {app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERBACKGROUND),
        app(SDL_APP_DIDENTERFOREGROUND)},
       "BF"},
  };
  // A new tracker for each case starts in the foreground, so gaining focus there is no change and
  // reports nothing. An event that leaves the state as it was returns an empty result, which adds
  // no letter.
  for (const Case& c : cases) {
    AppLifecycle life;
    std::string reports;
    for (const SDL_Event& e : c.events)
      if (auto state = life.OnEvent(e))
        reports += *state == engine::AppState::Background ? 'B' : 'F';
    EXPECT_EQ(reports, c.reports) << c.name;
  }
}

// Up is positive y. Each axis is worked out by itself, so left and up together give (-1, 1), which
// is longer than 1, and holding left and right leaves only what the vertical keys say.
TEST(KeyboardAndStick, KeysGiveUnitAxesAndOppositeKeysCancel) {
  struct Case {
    bool left, right, up, down;
    Vec2 axes;
  };
  const Case cases[] = {
      {false, false, false, false, {0, 0}}, {false, true, false, false, {1, 0}},
      {true, false, true, false, {-1, 1}},  {true, true, false, true, {0, -1}},
      {true, true, true, true, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 a = KeyAxes(c.left, c.right, c.up, c.down);
    EXPECT_EQ(a, c.axes);
  }
}

// What lies beyond the dead zone is stretched back over the full range, so movement starts from
// zero at its edge instead of with a jump. A push of 0.6 with a zone of 0.2 gives (0.6 - 0.2) / (1
// - 0.2) = 0.5. The first input is about 0.14 long and falls inside the zone.
TEST(KeyboardAndStick, TheStickDeadZoneSwallowsDriftAndStretchesTheRest) {
  EXPECT_EQ(ApplyDeadZone({0.1f, -0.1f}, 0.2f), Vec2{});
  const Vec2 half = ApplyDeadZone({0.6f, 0}, 0.2f);
  EXPECT_NEAR(half.x, 0.5f, 1e-5f);
  EXPECT_NEAR(half.y, 0, 1e-6f);
  // A full diagonal keeps its direction and is no longer than full deflection.
  const Vec2 diagonal = ApplyDeadZone({1, 1}, 0.2f);
  // The input (1, 1) is about 1.41 long, so it has to be cut to 1 with both parts kept equal.
  EXPECT_NEAR(diagonal.Length(), 1, 1e-5f);
  EXPECT_NEAR(diagonal.x, diagonal.y, 1e-6f);
}

TEST(DesktopOptions, ParsesTheCommandLine) {
  // Returns default options when parsing fails, so the test records the failure and carries on
  // with the other checks instead of throwing on the wrong alternative.
  auto ok = [](std::vector<std::string> args) {
    auto r = ParseDesktopArguments(args);
    EXPECT_TRUE(std::holds_alternative<DesktopOptions>(r)) << args.front();
    return std::holds_alternative<DesktopOptions>(r) ? std::get<DesktopOptions>(r)
                                                     : DesktopOptions{};
  };
  const DesktopOptions plain = ok({});
  EXPECT_FALSE(plain.unattended());
  EXPECT_FALSE(plain.dataDir);
  EXPECT_EQ(plain.scene, "Main Menu");  // the app opens on the main menu
  EXPECT_EQ(ok({"--scene", "Game"}).scene, "Game");
  // The option can be repeated and the presses keep their order. Frame 0 is valid, while the
  // refusal test below rejects -1.
  const DesktopOptions pressed = ok({"--press", "Play Button@60", "--press", "a@b@0"});
  ASSERT_EQ(pressed.presses.size(), 2u);
  EXPECT_EQ(pressed.presses[0].button, "Play Button");
  EXPECT_EQ(pressed.presses[0].frame, 60);
  EXPECT_EQ(pressed.presses[1].button, "a@b");  // the frame follows the last @

  const DesktopOptions shot =
      ok({"--data-dir", "/tmp/p", "--screenshot", "a.png", "--size", "1280x720"});
  EXPECT_EQ(*shot.dataDir, "/tmp/p");
  EXPECT_EQ(shot.frames, kDefaultScreenshotFrames);  // a screenshot alone still ends
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 720);

  // Mixes flags that take a value with flags that don't, so a flag that swallowed its neighbour
  // would upset the values after it.
  const DesktopOptions bench =
      ok({"--frames", "30", "--stats", "--synthetic", "1500", "--ui-scale", "1.5", "--gles"});
  EXPECT_FALSE(plain.gles);
  EXPECT_TRUE(bench.gles);
  EXPECT_EQ(bench.frames, 30);
  EXPECT_TRUE(bench.stats);
  EXPECT_EQ(bench.synthetic, 1500);
  EXPECT_FLOAT_EQ(bench.uiScale, 1.5f);

  // A plain http address is accepted for the catalogue; the refusal test below turns down a file
  // address.
  const DesktopOptions ads =
      ok({"--house-ads", "http://127.0.0.1:8765/catalogue.json", "--open-house-ad", "--script",
          "shots/panel.txt"});
  EXPECT_EQ(ads.houseAds, "http://127.0.0.1:8765/catalogue.json");
  EXPECT_TRUE(ads.openHouseAd);
  EXPECT_EQ(*ads.script, "shots/panel.txt");
  EXPECT_EQ(ok({"--frames", "90", "--draw-from", "80"}).drawFrom, 80);

  const DesktopOptions view = ok({"--full-park", "--goto", "Pirate Ship Site"});
  EXPECT_TRUE(view.fullPark);
  EXPECT_EQ(view.gotoObject, "Pirate Ship Site");
  EXPECT_EQ(view.scene, "Game") << "a view of the park opens on it";
  EXPECT_FALSE(ok({}).fullPark);

  EXPECT_TRUE(plain.assets.empty()) << "the built-in folder unless told";
  EXPECT_EQ(ok({"--assets", "build/assets.zip"}).assets, "build/assets.zip");
}

// The cases cover an option with its value missing, numbers with trailing letters, values out of
// range, "nan", a scene name that is not known, and a press without a button or without a frame.
// Each must give a reason, but its wording is left open.
TEST(DesktopOptions, RefusesBadArgumentsWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},          {"--frames", "0"},   {"--frames", "12x"},   {"--size", "100"},
      {"--size", "10x10"},   {"--ui-scale", "9"}, {"--ui-scale", "nan"}, {"--data-dir"},
      {"--synthetic", "-1"}, {"--screenshot"},    {"--seconds", "10"},
      {"--house-ads"},       {"--house-ads", "file:///etc/passwd"},
      {"--scene"},           {"--scene", "Menu"},     {"--press", "Play"},
      {"--press", "@3"},     {"--press", "Play@-1"}, {"--goto"}, {"--script"},
      {"--draw-from", "-2"},
      {"--assets"},
  };
  for (const auto& args : bad) {
    auto r = ParseDesktopArguments(args);
    ASSERT_TRUE(std::holds_alternative<DesktopArgumentError>(r)) << args.front();
    EXPECT_FALSE(std::get<DesktopArgumentError>(r).reason.empty());
  }
}

// The list names what to switch off, and the result holds what stays on, so an empty list leaves
// all three parts on. Names are split at commas and must match whole: "shadowsui" contains two
// known names and still switches nothing off.
TEST(DesktopOptions, RenderOffNamesThePartsOfAFrameToLeaveOut) {
  struct Case {
    const char* off;
    bool shadows, effects, ui;
  };
  const Case cases[] = {
      {"", true, true, true},
      {"shadows", false, true, true},
      {"ui,effects", true, false, false},
      {"shadows,,fog,ui", false, true, false},  // empty and unknown names change nothing
      {"shadowsui", true, true, true},
  };
  for (const Case& c : cases) {
    const RenderParts parts = RenderPartsLeftOn(c.off);
    EXPECT_EQ(parts.shadows, c.shadows) << c.off;
    EXPECT_EQ(parts.effects, c.effects) << c.off;
    EXPECT_EQ(parts.ui, c.ui) << c.off;
  }
}

}  // namespace
}  // namespace fairground::desktop
