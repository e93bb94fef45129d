/*
 * Runs one autoplay session from start to exit code. A frame observer does the bookkeeping while
 * the bot plays: it feeds the report, prints progress and asks the session to quit once the level
 * or the time limit is reached. The bot therefore needs no end condition from here. Afterwards the
 * observer is removed, the report takes its last look, and the outcome is printed and, if a folder
 * was given, written out.
 */
#include "app/headless/AutoplayRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/headless/AutoPlayer.h"
#include "app/headless/AutoplayReport.h"
#include "app/headless/SimSession.h"
#include "engine/core/Engine.h"
#include "game/core/EconomyManager.h"
#include "game/visitors/CrowdManager.h"

namespace fairground::sim {

namespace {

// Resident memory of this process in MiB, from /proc (0 where there is none).
double ResidentMiB() {
  // The first two fields are total and resident size, both in pages: 25600 resident pages of 4096
  // bytes are 100 MiB.
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Errors go into `ec` instead of being thrown; for a missing folder the loop never starts and the
// result is 0.
std::uintmax_t FolderBytes(const std::filesystem::path& dir) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

// Walks all objects and the whole data folder, so it is called once per game hour and not per
// frame. The ratio is 0 when no wall time has passed, as in the line printed at the start.
std::string StatsLine(SimSession& session, double minutes, double wallSeconds) {
  engine::Engine& engine = session.engine();
  std::size_t objects = 0, components = 0;
  engine.ForEachObject([&](engine::GameObject& o) {
    ++objects;
    components += o.components().size();
  });
  // Visitors are most of what a long run adds: the crowd keeps a pool per look, each as big as
  // the most visitors of that look that were out at once.
  const CrowdManager* crowd = CrowdManager::Instance();
  const std::size_t visitors = crowd ? crowd->AllVisitors().size() : 0;
  const int out = crowd ? crowd->VisitorsInPark() : 0;
  char line[320];
  std::snprintf(line, sizeof line,
                "stats: %.0f game min, rss %.1f MiB, objects %zu, components %zu, visitors %zu "
                "(%d out), routines %zu, data folder %.1f KiB, %.0fx real time",
                minutes, ResidentMiB(), objects, components, visitors, out,
                engine.routines().runningCount(),
                static_cast<double>(FolderBytes(engine.dataFolder())) / 1024,
                wallSeconds > 0 ? minutes * 60 / wallSeconds : 0.0);
  return line;
}

}  // namespace

// With --minutes alone `level` stays empty: only time ends the run, and it counts as reached. With
// both options, whichever comes first ends it.
int RunAutoplay(const SimOptions& options, SimSession& session, std::ostream& err) {
  AutoplayReport report;
  // Without --minutes the run ends at the level (6 unless told), at the latest after the cap.
  const std::optional<int> level =
      options.untilLevel ? options.untilLevel
                         : (options.minutes ? std::nullopt : std::optional<int>(kTopShownLevel));
  const double limitMinutes = options.minutes.value_or(kAutoplayMaxMinutes);
  const auto wallStart = std::chrono::steady_clock::now();
  auto wall = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  };
  // Both are in game minutes: progress is due each minute, statistics each hour.
  double nextProgress = 1, nextStats = 60;
  if (options.stats) err << StatsLine(session, 0, 0) << "\n";
  // The lambda holds references to locals of this function, so it must be removed before they go
  // out of scope.
  session.SetFrameObserver([&] {
    // Comes first, so the checks below already include this frame.
    report.Observe(session.engine(), options.frameSeconds);
    const double minutes = report.minutes();
    if (minutes >= nextProgress) {
      const EconomyManager* economy = EconomyManager::Instance();
      char line[128];
      std::snprintf(line, sizeof line, "autoplay: %.0f min, level %d, balance %.0f", minutes,
                    report.shownLevel(), economy ? economy->currentMoney : 0.0);
      err << line << "\n";
      nextProgress += 1;
    }
    if (options.stats && minutes >= nextStats) {
      err << StatsLine(session, minutes, wall()) << "\n";
      nextStats += 60;
    }
    // Tested on each frame, so the run overshoots the time limit by less than one frame, unless
    // the session takes longer to stop.
    if (minutes >= limitMinutes || (level && report.reachedLevel(*level))) session.Quit();
  });
  // These frames pass before the bot exists, but the observer is already set, so they count
  // towards the minutes, under the report's initial Waiting.
  session.RunFor(options.runSeconds);
  AutoPlayer bot(session, options, report);
  bot.Play();
  session.SetFrameObserver({});
  // The last regular scan may be up to about half a second old; this catches a build, upgrade or
  // collection made since.
  report.Flush(session.engine());
  const double wallSeconds = wall();
  const bool reached = !level || report.reachedLevel(*level);

  err << "autoplay: " << (reached ? "done" : "stopped") << " after "
      << std::lround(report.minutes()) << " game min at level " << report.shownLevel() << "\n";
  if (options.stats) {
    char line[160];
    std::snprintf(line, sizeof line, "stats: %.0f game s in %.2f s wall: %.0fx real time",
                  report.minutes() * 60, wallSeconds,
                  wallSeconds > 0 ? report.minutes() * 60 / wallSeconds : 0.0);
    err << line << "\n";
  }
  if (options.reportDir) {
    // Kept in report.json under `run`; `untilLevel` is null when only time limited the run.
    const nlohmann::json run = {{"seed", options.seed},
                                {"dt", options.frameSeconds},
                                {"ads", options.adsAlways ? "always" : "never"},
                                {"untilLevel", level ? nlohmann::json(*level) : nlohmann::json()},
                                {"limitMinutes", limitMinutes},
                                {"reached", reached},
                                {"wallSeconds", std::round(wallSeconds * 100) / 100}};
    if (!report.Write(*options.reportDir, run)) {
      err << "fairground sim: cannot write the report to '" << options.reportDir->string() << "'\n";
      // A failed write returns 1 even if the level was reached, ahead of the level result below.
      return 1;
    }
    err << "autoplay: report in " << (*options.reportDir / "report.md").string() << "\n";
  }
  return reached ? 0 : kLevelNotReached;
}

}  // namespace fairground::sim
