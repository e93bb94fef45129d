// Plays a new park in a real window under Xvfb for 120 frames, on a GL 3.3 core context and on
// an OpenGL ES 3.0 one, and looks at the screenshot: it must show a picture (not one flat
// colour) and the HUD's cash box at the top centre with its white cash text drawn in it; and a data folder whose store cannot be used shows the one-line
// "progress is not being saved" notice and says so in fairground.log. Skipped where xvfb-run is
// not installed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/FileIO.h"

extern char** environ;

namespace fairground::desktop {
namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  std::size_t start = 0;
  while (start <= p.size()) {
    const std::size_t end = p.find(':', start);
    const std::string dir =
        p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Runs a program with extra environment variables; no shell in between. Returns the exit code.
int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env(extraEnv);
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool overridden = false;
    for (const std::string& x : extraEnv)
      overridden = overridden || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    if (!overridden) env.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sanitizer builds: Mesa unloads its driver before LeakSanitizer runs at exit, so the driver's
// leftovers show up from an unknown module that no suppression can name. Leak checking is off
// for the game under Xvfb only; every other check stays on, and the unit tests keep theirs.
std::string ChildAsanOptions() {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") +
         (inherited && *inherited ? std::string(inherited) + ":" : "") + "detect_leaks=0";
}

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
};

Png Load(const std::filesystem::path& file) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 3);
  if (!data) return {};
  png.rgb.assign(data, data + static_cast<std::size_t>(png.width * png.height * 3));
  stbi_image_free(data);
  return png;
}

// The "progress is not being saved" strip: deep red across the top rows.
bool ShowsTheSaveNotice(const Png& png) {
  int red = 0;
  for (int x = 0; x < png.width; x += 4) {
    const unsigned char* p = png.At(x, 2);
    if (p[0] > 120 && p[1] < 60 && p[2] < 60) ++red;
  }
  return red > png.width / 8;
}

// Opens the app on a new data folder in a 540x960 window for `frames` frames and returns the
// last one; the exit code goes to `code`.
Png RunWindow(const std::filesystem::path& dir, int frames, const std::vector<std::string>& extra,
              int& code) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto shot = dir / "shot.png";
  std::vector<std::string> args{"xvfb-run",
                                "-a",
                                "-s",
                                "-screen 0 1024x1024x24",
                                FAIRGROUND_EXECUTABLE,
                                "--data-dir",
                                (dir / "data").string(),
                                "--size",
                                "540x960",
                                "--frames",
                                std::to_string(frames),
                                "--screenshot",
                                shot.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  code = RunProgram(args, {"SDL_AUDIODRIVER=dummy", ChildAsanOptions()});
  return Load(shot);
}

// The same, straight into a new park.
Png PlayNewPark(const std::filesystem::path& dir, int frames, std::vector<std::string> extra,
                int& code) {
  extra.insert(extra.begin(), {"--scene", "Game"});
  return RunWindow(dir, frames, extra, code);
}

// The HUD's cash box green (0.13, 0.55, 0.25 at 0.9 over the park), not the lawn's.
bool CashBoxGreen(const unsigned char* p) {
  return p[0] < 80 && p[1] > p[0] + 60 && p[2] + 40 < p[1];
}

// Top and bottom rows of the cash box green down one column near the top of the window.
std::pair<int, int> CashBoxRows(const Png& png, int x) {
  int top = -1, bottom = -1;
  for (int y = 0; y < png.height / 4; ++y)
    if (CashBoxGreen(png.At(x, y))) {
      if (top < 0) top = y;
      bottom = y;
    }
  return {top, bottom};
}

TEST(DesktopSmoke, ANewParkRendersItsHudUnderXvfbOnGlAndOnGles) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: no window to test in";
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    bool es;
  };
  const Case cases[] = {
      {"OpenGL 3.3 core", {}, false},
      {"OpenGL ES 3.0, as phones have", {"--gles"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir =
        std::filesystem::temp_directory_path() / ("fg-smoke-" + std::to_string(getpid()));
    int code = -1;
    const Png png = PlayNewPark(dir, 120, c.extra, code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(png.width, 540);
    ASSERT_EQ(png.height, 960);

    // Not blank: the sky, the HUD boxes and their texts give many colours.
    std::set<int> colours;
    for (int y = 0; y < png.height; y += 4)
      for (int x = 0; x < png.width; x += 4) {
        const unsigned char* p = png.At(x, y);
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      }
    EXPECT_GE(colours.size(), 8u);

    // The cash box: 380x120 reference pixels, 70 below the top edge, centred; half size here.
    int green = 0, white = 0;
    for (int y = 40; y < 90; ++y)
      for (int x = 180; x < 360; ++x) {
        const unsigned char* p = png.At(x, y);
        if (p[1] > p[0] + 40 && p[1] > p[2] + 40) ++green;
        if (p[0] > 225 && p[1] > 225 && p[2] > 225) ++white;
      }
    EXPECT_GT(green, 2000) << "the cash box is missing";
    EXPECT_GT(white, 15) << "the cash box has no text";
    // The data folder was used: the park's preferences are there, and the log, which names the
    // context the park was drawn on.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite"));
    const std::string log = engine::ReadWholeFile(dir / "data" / "fairground.log").value_or("");
    EXPECT_NE(log.find("display: OpenGL "), std::string::npos) << log;
    EXPECT_EQ(log.find("display: OpenGL ES 3.") != std::string::npos, c.es) << log;
    EXPECT_FALSE(ShowsTheSaveNotice(png));
    std::filesystem::remove_all(dir);
  }
}

TEST(DesktopSmoke, TheAppOpensOnTheMainMenuWithItsThreeButtons) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: no window to test in";
  const auto dir =
      std::filesystem::temp_directory_path() / ("fg-smoke-menu-" + std::to_string(getpid()));
  int code = -1;
  // 60 frames of 1/30 s: the buttons have popped in (the last is in place at 1.5 s).
  const Png png = RunWindow(dir, 60, {}, code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(png.width, 540);
  std::set<int> colours;
  for (int y = 0; y < png.height; y += 4)
    for (int x = 0; x < png.width; x += 4) {
      const unsigned char* p = png.At(x, y);
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  EXPECT_GE(colours.size(), 8u) << "a blank window";
  // Play, Options and Quit: 560x170 reference pixels, 230 apart around the back panel's
  // centre 120 below the middle; half size here. Their own colours, around their labels.
  struct Button {
    const char* name;
    int centreY;
    bool (*colour)(const unsigned char*);
  };
  const Button buttons[] = {
      {"Play", 540 - 115,
       [](const unsigned char* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; }},
      {"Options", 540, [](const unsigned char* p) { return p[2] > p[0] + 80 && p[2] > p[1] + 40; }},
      {"Quit", 540 + 115,
       [](const unsigned char* p) { return p[0] > p[1] + 80 && p[0] > p[2] + 80; }},
  };
  for (const Button& b : buttons) {
    int hits = 0;
    for (int y = b.centreY - 30; y < b.centreY + 30; ++y)
      for (int x = 140; x < 400; ++x) hits += b.colour(png.At(x, y)) ? 1 : 0;
    EXPECT_GT(hits, 6000) << b.name << " is missing";
  }
  std::filesystem::remove_all(dir);
}

TEST(DesktopSmoke, AStoreThatCannotBeUsedIsToldOnScreenAndInTheLog) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: no window to test in";
  const auto dir =
      std::filesystem::temp_directory_path() / ("fg-smoke-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  // Something that is not a store where the store should be: left alone, never saved to.
  ASSERT_EQ(::mkfifo((dir / "data" / "prefs.sqlite").c_str(), 0600), 0);
  const auto shot = dir / "shot.png";
  const int code =
      RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24", FAIRGROUND_EXECUTABLE,
                  "--data-dir", (dir / "data").string(), "--size", "540x960", "--frames", "30",
                  "--screenshot", shot.string()},
                 {"SDL_AUDIODRIVER=dummy", ChildAsanOptions()});
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(ShowsTheSaveNotice(Load(shot)));
  const std::string log = engine::ReadWholeFile(dir / "data" / "fairground.log").value_or("");
  EXPECT_NE(log.find("progress is not being saved this session"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "data" / "prefs.sqlite"));
  std::filesystem::remove_all(dir);
}

TEST(DesktopSmoke, TheUiScaleGrowsTheHudOnScreen) {
  // The cash box is 120 reference pixels high, 70 below the top: 60 and 35 pixels in a 540x960
  // window, and one and a half times that at --ui-scale 1.5.
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: no window to test in";
  const auto dir =
      std::filesystem::temp_directory_path() / ("fg-smoke-scale-" + std::to_string(getpid()));
  std::pair<int, int> rows[2];
  const char* scales[] = {"1", "1.5"};
  for (int i = 0; i < 2; ++i) {
    int code = -1;
    const Png png = PlayNewPark(dir, 90, {"--ui-scale", scales[i]}, code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(png.width, 540);
    rows[i] = CashBoxRows(png, 255);  // between the note icon and the figure
    ASSERT_GE(rows[i].first, 0) << "no cash box at --ui-scale " << scales[i];
  }
  const int small = rows[0].second - rows[0].first, large = rows[1].second - rows[1].first;
  EXPECT_NEAR(small, 60, 6);
  EXPECT_NEAR(static_cast<double>(large) / small, 1.5, 0.1);
  EXPECT_NEAR(static_cast<double>(rows[1].first) / rows[0].first, 1.5, 0.15) << "the gap grows too";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fairground::desktop
