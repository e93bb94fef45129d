// What an autoplay run saw, gathered frame by frame from the game's own state (the level, the
// balance, each establishment's level and takings) and from what the bot says it is doing, and
// written out as report.json, report.md and the plot report.svg.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace fairground {
class DonePropertyHandler;
}

namespace fairground::sim {

// What the bot spends its time on; every frame of the run is counted under one.
enum class Activity : int { Walking, Cutting, Paying, Menus, Collecting, Adverts, Waiting };
inline constexpr int kActivityCount = 7;
const char* ActivityName(Activity a);

class AutoplayReport {
 public:
  struct Sample {
    double minutes = 0;
    double balance = 0;
    int level = 1;  // as the player sees it
  };
  struct Event {
    double minutes = 0;
    std::string what;  // "build", "upgrade", "level"
    std::string name;  // the establishment, or "" for a level
    int level = 0;     // the establishment's new level, or the park's as shown
    double cost = 0;
  };
  struct Income {
    double collected = 0;
    double builtAtMinutes = -1;
  };

  static constexpr double kSampleSeconds = 30;

  // Called after every frame: samples the game, counts the frame under the current activity.
  void Observe(engine::Engine& engine, double frameSeconds);
  void SetActivity(Activity a) { activity_ = a; }
  Activity activity() const { return activity_; }
  // Cash the bot got from cutting trees, and refills it bought.
  void AddTreeCash(double cash) { treeCash_ += cash; }
  void AddRefill(const std::string& establishment, double cost);
  // The price a build or upgrade was bought at, told by the bot just before it pays.
  void SetPendingCost(const std::string& establishment, double cost) {
    pending_[establishment] = cost;
  }

  int shownLevel() const { return shownLevel_; }
  double minutes() const { return seconds_ / 60; }
  bool reachedLevel(int shown) const { return shownLevel_ >= shown; }

  // The last look at the establishments when the run ends.
  void Flush(engine::Engine& engine) { Scan(engine); }

  nlohmann::json ToJson() const;
  // report.json, report.md and report.svg in `dir` (created if missing); false on a write error.
  bool Write(const std::filesystem::path& dir, const nlohmann::json& run) const;

 private:
  void Scan(engine::Engine& engine);
  std::string Markdown(const nlohmann::json& run) const;

  double seconds_ = 0;
  double nextSample_ = 0;
  double nextScan_ = 0;
  int shownLevel_ = 0;
  Activity activity_ = Activity::Waiting;
  double activitySeconds_[kActivityCount] = {};
  double treeCash_ = 0;
  int refills_ = 0;
  double refillCash_ = 0;
  std::vector<Sample> samples_;
  std::vector<Event> events_;
  std::map<std::string, Income> income_;
  // Per establishment: its level and takings when last scanned (-1: not built).
  std::map<std::string, std::pair<int, double>> last_;
  std::map<std::string, double> pending_;
  std::vector<engine::Ref<DonePropertyHandler>> establishments_;
};

}  // namespace fairground::sim
