// The park survives being killed at any moment. A scripted park (paying into sites, cutting
// trees, building) runs in the runner and is SIGKILLed at a spread of moments: at start-up,
// while paying in, while cutting, just after a build. After every kill the game starts again on
// the same folder and must find the store as it was (nothing moved aside, nothing logged as
// lost), every write the run reported before the kill still there, the tree-state file whole
// with a record per tree, and no temporary file left over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/storage/FileIO.h"
#include "tests/reliability/RunnerProcess.h"

namespace fs = std::filesystem;
using fairground::testing::RunnerProcess;
using fairground::testing::TempDir;
using nlohmann::json;

namespace {

// Each run plays on from where the park is: pay into two sites, cut two trees, pay a third.
constexpr const char* kPlay =
    "dump start\n"
    "walk Round Rockets Site\n"
    "wait 3\n"
    "dump paying\n"
    "cut Tree 1\n"
    "dump cut\n"
    "walk Merry Go Round Site\n"
    "wait 3\n"
    "dump paying2\n"
    "cut Tree 3\n"
    "dump cut2\n"
    "walk Joystick Arcade Site\n"
    "wait 3\n"
    "dump paying3\n"
    "wait 60\n";

json Find(const json& list, const std::string& name) {
  for (const auto& e : list)
    if (e["name"] == name) return e;
  return json();
}

// What the park is worth: the balance, plus what is paid into every site (whole for a built one).
double Worth(const json& dump, const std::map<std::string, double>& fullCost) {
  double worth = dump["balance"].get<double>();
  for (const auto& [site, full] : fullCost) {
    const json& prefs = dump["preferences"];
    if (prefs.contains(site) && prefs[site] == 1) {
      worth += full;
      continue;
    }
    const json s = Find(dump["sites"], site);
    if (!s.is_null() && s["active"].get<bool>())
      worth += s["buildCostTemp"].get<double>() - s["buildCost"].get<double>();
  }
  return worth;
}

std::vector<std::string> Leftovers(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos ||
        (name.starts_with(".") && name.find(".tmp.") != std::string::npos))
      found.push_back(name);
  }
  return found;
}

struct Moment {
  const char* name;
  // Kill once this returns true for a line (called with nullptr before the first line).
  std::function<bool(const json* line, int lineNumber)> now;
};

// The n-th line that is the given event (or dump label).
std::function<bool(const json*, int)> NthEvent(std::string event, int n) {
  auto seen = std::make_shared<int>(0);
  return [event, n, seen](const json* line, int) {
    if (!line) return false;
    const bool match = (line->contains("event") && (*line)["event"] == event) ||
                       (line->contains("dump") && (*line)["dump"] == event);
    return match && ++*seen == n;
  };
}

// The first dump that shows a site built which the run's "start" dump did not.
std::function<bool(const json*, int)> BuiltSinceStart() {
  auto builtAtStart = std::make_shared<std::set<std::string>>();
  return [builtAtStart](const json* line, int) {
    if (!line || !line->contains("dump")) return false;
    std::set<std::string> built;
    for (const auto& [key, value] : (*line)["preferences"].items())
      if (key.ends_with(" Site") && value == 1) built.insert(key);
    if ((*line)["dump"] == "start") {
      *builtAtStart = built;
      return false;
    }
    return built.size() > builtAtStart->size();
  };
}

}  // namespace

TEST(KillTest, AParkKilledAtAnyMomentComesBackWithEverythingItReported) {
  TempDir dir("fg-kill");
  // A first, whole run: the park's trees and the sites' full costs, and cash to pay with.
  RunnerProcess first(dir.path(), std::string("cash 2500\nwait 3\n") + kPlay);
  const std::vector<json> firstLines = first.ReadAll();
  ASSERT_EQ(first.Wait(), 0);
  json reported = firstLines.back();
  ASSERT_EQ(reported["dump"], "final");
  std::map<std::string, double> fullCost;
  for (const auto& line : firstLines)
    if (line.contains("dump") && line["dump"] == "start")
      for (const auto& s : line["sites"])
        if (s["active"].get<bool>()) fullCost[s["name"]] = s["buildCostTemp"].get<double>();
  ASSERT_EQ(fullCost.size(), 3u);
  const std::size_t trees = reported["trees"].size();
  ASSERT_GT(trees, 40u);
  // A kill between taking a payment and recording it in the site loses that one step.
  double step = 0;
  for (const auto& [site, full] : fullCost) step = std::max(step, 0.005 * full);

  // In this order the third run finishes the half-paid first site: its build is a moment too.
  const Moment moments[] = {
      {"AtSpawn", [](const json*, int) { return true; }},
      {"AfterTheFirstLine", [](const json* l, int) { return l != nullptr; }},
      {"SoonAfterABuild", BuiltSinceStart()},
      {"ArrivedAtTheFirstSitePaying", NthEvent("walk", 1)},
      {"WhilePaying", NthEvent("paying", 1)},
      {"WalkingUpToATreeToCut", NthEvent("walk", 2)},
      {"RightAfterATreeFell", NthEvent("cut", 1)},
      {"PayingIntoTheSecondSite", NthEvent("walk", 3)},
      {"AfterTheSecondPayment", NthEvent("paying2", 1)},
      {"CuttingTheSecondTree", NthEvent("walk", 4)},
      {"PayingIntoTheThirdSite", NthEvent("walk", 5)},
      {"AtTheLastDump", NthEvent("paying3", 1)},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    {
      RunnerProcess run(dir.path(), kPlay);
      bool killed = m.now(nullptr, 0);
      int n = 0;
      if (killed) run.Kill();
      while (!killed) {
        auto line = run.ReadLine();
        if (!line) break;
        if (line->contains("dump")) reported = *line;
        if (m.now(&*line, ++n)) {
          run.Kill();
          killed = true;
        }
      }
      EXPECT_TRUE(killed) << "the moment never came";
      EXPECT_EQ(run.Wait(), 128 + SIGKILL);
    }

    // The next start: the store opens as it was and the run saves everything (run on past
    // the first level assessment, which switches the sites on).
    RunnerProcess again(dir.path(), "wait 0.5\n");
    const std::vector<json> lines = again.ReadAll();
    EXPECT_EQ(again.Wait(), 0) << "some save failed after the restart";
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
      EXPECT_FALSE(line.contains("event") && line["event"] == "log") << line.dump();
    const json& after = lines.back();
    ASSERT_EQ(after["dump"], "final");
    EXPECT_TRUE(after["saves"]["saving"].get<bool>());
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{}) << "moved aside or left over";

    // No committed write is lost: every key still there (a remaining cost gives way to the
    // built flag), built sites stay built, the park is worth at least what it was.
    for (const auto& [key, value] : reported["preferences"].items()) {
      const std::string site = key.substr(0, key.size() - std::string("remainingBuildCost").size());
      const bool builtSince = key.ends_with("remainingBuildCost") &&
                              after["preferences"].contains(site) &&
                              after["preferences"][site] == 1;
      EXPECT_TRUE(after["preferences"].contains(key) || builtSince) << key;
      if (fullCost.count(key)) {
        EXPECT_EQ(after["preferences"][key], value) << key;
      }
    }
    EXPECT_GE(Worth(after, fullCost), Worth(reported, fullCost) - step - 0.01);

    // The tree-state file is whole: one record per tree, each a stage.
    const json file = json::parse(after["files"].value("Store Data", ""), nullptr, false);
    ASSERT_TRUE(file.is_object() && file.contains("Items")) << after["files"].dump();
    ASSERT_EQ(file["Items"].size(), trees);
    for (const auto& record : file["Items"])
      EXPECT_TRUE(record["cutStage"].is_number_integer() && record["cutStage"] >= 0 &&
                  record["cutStage"] <= 3);
    reported = after;
  }
}
