/*
 * Builds the run's record by comparing the game with what was seen before, since no event arrives
 * from the game itself. Observe advances the clock each frame, and Scan, run about twice a second,
 * turns differences in level and takings into events and income. Prices can't be read that way, so
 * the bot leaves them in `pending_` before paying and Scan picks them up. At the end ToJson
 * condenses the record, Markdown formats that JSON as tables, and Write stores both along with the
 * plot.
 */
#include "app/headless/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/headless/AutoplayPlot.h"
#include "engine/core/Engine.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"

namespace fairground::sim {

namespace {

// Rounds to the nearest multiple of `unit`, so 12.3456 becomes 12.35.
double Round(double v, double unit = 0.01) { return std::round(v / unit) * unit; }

std::string Fixed(double v, int decimals = 1) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(decimals);
  o << v;
  return o.str();
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Output is buffered, so a full disk may only show when closing; the stream state is therefore
  // read after this.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

const char* ActivityName(Activity a) {
  // The order must match the Activity enum, whose value is the index here.
  static constexpr const char* kNames[kActivityCount] = {"walking",    "cutting", "paying", "menus",
                                                         "collecting", "adverts", "waiting"};
  const int i = static_cast<int>(a);
  return i >= 0 && i < kActivityCount ? kNames[i] : "?";
}

void AutoplayReport::AddRefill(const std::string& establishment, double cost) {
  ++refills_;
  refillCash_ += cost;
  // The total above keeps the exact cost; only the listed event is rounded. A refill has no level,
  // so 0 is stored and ToJson leaves it out.
  events_.push_back({minutes(), "refill", establishment, 0, Round(cost)});
}

void AutoplayReport::Observe(engine::Engine& engine, double frameSeconds) {
  // The clock moves first, so events and samples from this frame carry the time at its end.
  seconds_ += frameSeconds;
  activitySeconds_[static_cast<int>(activity_)] += frameSeconds;
  const GameManager* gm = GameManager::Instance();
  // The game counts levels from 0 and the player sees them from 1; 0 here means there is no
  // GameManager yet.
  const int shown = gm ? gm->gameLevel + 1 : 0;
  if (shown > shownLevel_) {
    // The build or upgrade that raised the level is listed before the level-up.
    if (shownLevel_ > 0) Scan(engine);
    // The first level seen only sets the starting value, because a fresh park's level 1 is not a
    // level-up.
    if (shownLevel_ > 0) events_.push_back({minutes(), "level", "", shown, 0});
    shownLevel_ = shown;
  }
  if (seconds_ >= nextScan_) {
    Scan(engine);
    // Adding to the due time, not to the current time, keeps the half-second grid from drifting by
    // a frame at each scan.
    nextScan_ += 0.5;
  }
  if (seconds_ >= nextSample_) {
    const EconomyManager* economy = EconomyManager::Instance();
    samples_.push_back({minutes(), economy ? economy->currentMoney : 0.0, shownLevel_});
    nextSample_ += kSampleSeconds;
  }
}

void AutoplayReport::Scan(engine::Engine& engine) {
  // The search is repeated only while it finds nothing; after that the stored references are
  // reused, with a null check for objects that are gone.
  if (establishments_.empty())
    for (DonePropertyHandler* dph : engine.FindObjectsOfType<DonePropertyHandler>(true))
      establishments_.emplace_back(dph);
  for (const auto& ref : establishments_) {
    DonePropertyHandler* dph = ref.get();
    if (!dph) continue;
    const std::string& name = dph->gameObject().name();
    const bool built = dph->gameObject().activeInHierarchy();
    // A new name starts at level -1, meaning not built. An existing entry is left as it was, and
    // the bindings below refer into the map, so assigning to them updates `last_`.
    auto [it, fresh] = last_.try_emplace(name, std::pair<int, double>{-1, 0.0});
    auto& [level, takings] = it->second;
    if (!built) continue;
    // Without a price from the bot the event is listed at cost 0. The price is erased once used,
    // so a later upgrade can't inherit it.
    const double cost = pending_.count(name) ? pending_[name] : 0.0;
    // The first scan that finds it active records a build, also for an establishment that stood
    // there from the start.
    if (level < 0) {
      events_.push_back({minutes(), "build", name, dph->currentPropertyLevel, Round(cost)});
      income_[name].builtAtMinutes = minutes();
      pending_.erase(name);
    } else if (dph->currentPropertyLevel > level) {
      events_.push_back({minutes(), "upgrade", name, dph->currentPropertyLevel, Round(cost)});
      pending_.erase(name);
    }
    // Takings drop only when the player collects them: what was there went into the balance.
    if (level >= 0 && dph->cashProduced + 0.5 < takings) income_[name].collected += takings;
    // Stored after the comparisons above, which need the values of the previous scan.
    level = dph->currentPropertyLevel;
    takings = dph->cashProduced;
  }
}

nlohmann::json AutoplayReport::ToJson() const {
  nlohmann::json levels = nlohmann::json::array(), builds = nlohmann::json::array(),
                 upgrades = nlohmann::json::array(), refills = nlohmann::json::array();
  // Time of the last level-up: level 2 at minute 12.5 and level 3 at 20 gives `took` values of
  // 12.5 and 7.5.
  double previous = 0;
  for (const Event& e : events_) {
    nlohmann::json entry = {{"minutes", Round(e.minutes)}};
    if (e.what == "level") {
      entry["level"] = e.level;
      entry["took"] = Round(e.minutes - previous);
      previous = e.minutes;
      levels.push_back(entry);
      continue;
    }
    entry["establishment"] = e.name;
    entry["cost"] = e.cost;
    if (e.what != "refill") entry["level"] = e.level;
    (e.what == "build" ? builds : e.what == "upgrade" ? upgrades : refills).push_back(entry);
  }
  nlohmann::json cash = nlohmann::json::array();
  for (const Sample& s : samples_)
    cash.push_back(
        {{"minutes", Round(s.minutes)}, {"balance", Round(s.balance)}, {"level", s.level}});
  nlohmann::json income = nlohmann::json::object();
  for (const auto& [name, in] : income_) {
    // Counted from the build, not from the start of the run: 900 collected, built at minute 10 of
    // 40, is 1800 per hour. The floor avoids dividing by zero for something built at the very end.
    const double hours = std::max(1e-9, minutes() - in.builtAtMinutes) / 60;
    income[name] = {{"collected", Round(in.collected)},
                    {"builtAtMinutes", Round(in.builtAtMinutes)},
                    {"perHour", Round(in.collected / hours)}};
  }
  // Trees can be cut from the start, so their rate is over the whole run.
  income["trees"] = {{"collected", Round(treeCash_)},
                     {"perHour", Round(treeCash_ / std::max(1e-9, minutes() / 60))}};
  nlohmann::json time = nlohmann::json::object();
  for (int i = 0; i < kActivityCount; ++i)
    time[ActivityName(static_cast<Activity>(i))] = Round(activitySeconds_[i] / 60);
  return {{"minutes", Round(minutes())},
          {"levelShown", shownLevel_},
          {"levelUps", levels},
          {"builds", builds},
          {"upgrades", upgrades},
          {"refills", {{"count", refills_}, {"cash", Round(refillCash_)}, {"each", refills}}},
          {"cash", cash},
          {"income", income},
          {"minutesBy", time}};
}

std::string AutoplayReport::Markdown(const nlohmann::json& run) const {
  const nlohmann::json j = ToJson();
  std::ostringstream md;
  md << "# Autoplay report\n\n";
  md << "A fresh park played by `fairground sim --autoplay` (seed " << run.value("seed", 0)
     << ", adverts " << run.value("ads", "never") << ", frame " << run.value("dt", 0.0)
     << " s). It played " << Fixed(minutes()) << " game minutes and reached level " << shownLevel_
     << ".\n\n";
  md << "![Balance and park level over game time](report.svg)\n\n";
  md << "## Levels\n\n| level | reached at (min) | took (min) |\n|---|---|---|\n";
  // Written by hand, since no event is recorded for the starting level.
  md << "| 1 | 0.0 | |\n";
  for (const auto& l : j["levelUps"])
    md << "| " << l["level"].get<int>() << " | " << Fixed(l["minutes"].get<double>()) << " | "
       << Fixed(l["took"].get<double>()) << " |\n";
  md << "\n## Builds and upgrades\n\n| minute | what | establishment | level | cost |\n"
        "|---|---|---|---|---|\n";
  // Builds and upgrades come from separate lists and are merged by minute; the stable sort leaves
  // builds first on a tie.
  std::vector<std::pair<double, std::string>> rows;
  for (const char* kind : {"builds", "upgrades"})
    for (const auto& b : j[kind]) {
      std::ostringstream row;
      row << "| " << Fixed(b["minutes"].get<double>()) << " | "
          << (std::string(kind) == "builds" ? "build" : "upgrade") << " | "
          << b["establishment"].get<std::string>() << " | " << b["level"].get<int>() << " | "
          << Fixed(b["cost"].get<double>(), 0) << " |\n";
      rows.emplace_back(b["minutes"].get<double>(), row.str());
    }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [t, row] : rows) md << row;
  md << "\n## Income\n\n| source | collected | per hour since built |\n|---|---|---|\n";
  std::vector<std::pair<double, std::string>> incomes;
  for (const auto& [name, in] : j["income"].items())
    incomes.emplace_back(in["collected"].get<double>(), name);
  // Reverse iterators sort in descending order, putting the largest source first.
  std::sort(incomes.rbegin(), incomes.rend());
  for (const auto& [cash, name] : incomes)
    md << "| " << name << " | " << Fixed(cash, 0) << " | "
       << Fixed(j["income"][name]["perHour"].get<double>(), 0) << " |\n";
  md << "\nRefills: " << refills_ << ", " << Fixed(refillCash_, 0) << " cash.\n";
  md << "\n## Time\n\n| activity | minutes | share |\n|---|---|---|\n";
  // Observe adds a frame to both the activity and the total, so the shares sum to 100 before
  // rounding.
  for (int i = 0; i < kActivityCount; ++i)
    md << "| " << ActivityName(static_cast<Activity>(i)) << " | " << Fixed(activitySeconds_[i] / 60)
       << " | " << Fixed(100 * activitySeconds_[i] / std::max(1e-9, seconds_), 0) << " % |\n";
  return md.str();
}

bool AutoplayReport::Write(const std::filesystem::path& dir, const nlohmann::json& run) const {
  std::error_code ec;
  // An existing folder is not an error here.
  std::filesystem::create_directories(dir, ec);
  if (ec) return false;
  nlohmann::json j = ToJson();
  j["run"] = run;
  std::vector<PlotPoint> points;
  for (const Sample& s : samples_) points.push_back({s.minutes, s.balance, s.level});
  // The chain stops at the first failure, so later files are then not written.
  return WriteText(dir / "report.json", j.dump(2) + "\n") &&
         WriteText(dir / "report.md", Markdown(run)) &&
         WriteText(dir / "report.svg", BalanceAndLevelSvg(points));
}

}  // namespace fairground::sim
