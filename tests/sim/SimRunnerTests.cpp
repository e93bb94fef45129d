// The headless runner as scripts drive it: input checking, dumps, restarts and the advert flow.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless/SimRunner.h"
#include "engine/log/Log.h"

using namespace fairground::sim;

namespace {

struct RunResult {
  int code = 0;
  std::vector<nlohmann::json> lines;
  std::string err;

  std::vector<nlohmann::json> Where(const std::string& key, const std::string& value) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
      if (l.contains(key) && l[key] == value) out.push_back(l);
    return out;
  }
};

class SimRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fg-sim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  RunResult Script(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--data-dir", dir_.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = ParseSimArguments(args);
    RunResult r;
    if (auto* e = std::get_if<ArgumentError>(&parsed)) {
      r.code = 2;
      r.err = e->reason;
      return r;
    }
    std::istringstream in(script);
    std::ostringstream out, err;
    r.code = RunSim(std::get<SimOptions>(parsed), in, out, err);
    r.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.lines.push_back(nlohmann::json::parse(line));
    return r;
  }

  std::filesystem::path dir_;
};

}  // namespace

TEST_F(SimRunner, BadInputStopsBeforeAnythingRunsWithItsLineAndReason) {
  struct Case {
    const char* script;
    const char* reason;
  };
  const Case cases[] = {
      {"wait 1\nfly away\n", "script line 2: unknown action 'fly'"},
      {"wait -3\n", "script line 1: wait needs"},
      {"# comment\n\nset-pref cash bool 1\n", "script line 3: set-pref type must be"},
      {"ad popup load-ok\n", "script line 1: unknown ad format 'popup'"},
      {"joystick 2 0\n", "script line 1: joystick needs"},
      {"clock 5\n", "script line 1: clock needs +SECONDS"},
  };
  for (const Case& c : cases) {
    RunResult r = Script(c.script);
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_TRUE(r.lines.empty()) << "nothing runs";
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite"));
  EXPECT_EQ(Script("", {"--dt", "0"}).code, 2);
  EXPECT_EQ(Script("", {"--bogus"}).code, 2);
}

TEST_F(SimRunner, PreferencesAndFilesSurviveARestart) {
  RunResult r = Script(
      "set-pref cashAvailable float 1500\n"
      "set-pref note string hello park\n"
      "frames 3\n"
      "dump before\n"
      "restart\n"
      "frames 2\n"
      "dump after\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto after = r.Where("dump", "after");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]["preferences"]["note"], "hello park");
  EXPECT_EQ(after[0]["balance"], 1500.0);
  EXPECT_EQ(after[0]["cashText"], "1.5 K");
  EXPECT_EQ(after[0]["frame"], 2) << "a restart starts the frame count again";
  EXPECT_EQ(r.lines.back()["dump"], "final");
}

TEST_F(SimRunner, ScriptedAdvertsAnswerOnlyWhenTold) {
  RunResult r = Script(
      "net offline\n"
      "ad manual\n"
      "wait 2\n"
      "net online\n"
      "wait 1\n"
      "ad interstitial load-ok\n"
      "ad rewarded load-fail\n"
      "ad interstitial close\n"
      "wait 225\n"
      "ad interstitial close\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> ads;
  for (const auto& l : r.Where("event", "ad")) ads.push_back(l["what"]);
  auto has = [&](const std::string& what) {
    return std::find(ads.begin(), ads.end(), what) != ads.end();
  };
  EXPECT_EQ(ads.front(), "initialize") << "nothing is asked of the network while offline";
  EXPECT_TRUE(has("interstitial loaded"));
  EXPECT_TRUE(has("rewarded failed-to-load"));
  EXPECT_TRUE(has("interstitial close ignored: nothing to answer"));
  EXPECT_TRUE(has("interstitial show")) << "the countdown asked for it";
  EXPECT_TRUE(has("interstitial closed"));
  auto analytics = r.Where("event", "analytics");
  ASSERT_FALSE(analytics.empty());
  EXPECT_EQ(analytics[0]["name"], "Game_Loaded");
}

TEST_F(SimRunner, WalkPayBuildAndCollectTheTakingsOfAJuniorRide) {
  // Round Rockets: a junior ride whose site has no trees on it.
  RunResult r = Script(
      "set-pref cashAvailable float 1000\n"
      "wait 3\n"
      "walk Round Rockets Site\n"
      "wait 6\n"
      "dump built\n"
      "wait 90\n"
      "dump earned\n"
      "walk Round Rockets Cash Area\n"
      "wait 3\n"
      "dump collected\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto find = [](const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
      if (e["name"] == name) return e;
    return nlohmann::json();
  };
  auto built = r.Where("dump", "built").at(0);
  EXPECT_FALSE(find(built["sites"], "Round Rockets Site")["active"].get<bool>());
  EXPECT_TRUE(find(built["establishments"], "Round Rockets")["active"].get<bool>());
  EXPECT_EQ(built["preferences"]["Round Rockets Site"], 1);
  const double afterBuild = built["balance"];
  EXPECT_LT(afterBuild, 1000.0 - 800);

  auto earned = r.Where("dump", "earned").at(0);
  auto ride = find(earned["establishments"], "Round Rockets");
  EXPECT_GT(ride["cashProduced"].get<double>(), 1.0);
  EXPECT_GT(ride["activeBricks"].get<int>(), 0) << "the ride's cycle laid the takings out";

  auto collected = r.Where("dump", "collected").at(0);
  EXPECT_GT(collected["balance"].get<double>(), afterBuild + ride["cashProduced"].get<double>() - 1);
  EXPECT_EQ(find(collected["establishments"], "Round Rockets")["activeBricks"], 0);
}

TEST_F(SimRunner, CuttingTreesAloneEarnsTheFirstJuniorRide) {
  // A fresh park: fell the trees on the Joystick Arcade's site and in the two nearest groves,
  // then pay the site in with what they gave.
  std::string script = "wait 3\n";
  for (int tree : {92, 91, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    script += "goto Tree " + std::to_string(tree) + "\ncut\n";
  script += "dump cut\nwalk Joystick Arcade Site\nwait 8\ndump paid\n";
  RunResult r = Script(script);
  ASSERT_EQ(r.code, 0) << r.err;
  for (const auto& cut : r.Where("event", "cut")) EXPECT_EQ(cut["partsRemaining"], 0) << cut;
  auto cut = r.Where("dump", "cut").at(0);
  EXPECT_GE(cut["balance"].get<double>(), 600.0) << "enough for the Joystick Arcade";
  EXPECT_LT(cut["t"].get<double>(), 180.0) << "within a few minutes of play";
  auto paid = r.Where("dump", "paid").at(0);
  EXPECT_EQ(paid["preferences"]["Joystick Arcade Site"], 1);
  EXPECT_NE(paid["files"]["Store Data"].get<std::string>().find("\"Items\""), std::string::npos);
}
