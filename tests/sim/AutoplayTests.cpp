// The autoplay bot and its report, and the runner's state hash: a fresh park played by the bot,
// the bot's choice of purchase over hand-made states, and runs that repeat hash for hash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/headless/AutoPlayer.h"
#include "app/headless/AutoplayRun.h"
#include "app/headless/SimRunner.h"
#include "app/headless/SimSession.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"

using namespace fairground::sim;
using nlohmann::json;

namespace {

struct SimRun {
  int code = 0;
  std::vector<json> lines;
  std::string err;

  std::vector<std::string> Hashes() const {
    std::vector<std::string> out;
    for (const json& l : lines)
      if (l.value("event", "") == "hash") out.push_back(l["hash"]);
    return out;
  }
};

class Autoplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fg-autoplay-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A run on a data folder of its own (`folder` under the test's directory).
  SimRun Sim(const std::string& folder, std::vector<std::string> args,
             const std::string& script = "") {
    args.insert(args.begin(), {"--data-dir", (dir_ / folder).string()});
    if (!script.empty()) args.insert(args.end(), {"--script", "-"});
    auto parsed = ParseSimArguments(args);
    EXPECT_TRUE(std::holds_alternative<SimOptions>(parsed));
    if (!std::holds_alternative<SimOptions>(parsed)) return {};
    std::istringstream in(script);
    std::ostringstream out, err;
    SimRun r;
    r.code = RunSim(std::get<SimOptions>(parsed), in, out, err);
    r.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.lines.push_back(json::parse(line));
    return r;
  }

  std::filesystem::path dir_;
};

}  // namespace

TEST_F(Autoplay, TheBotWalksAFreshParkToLevelTwoAndReportsEveryBuildOnTheWay) {
  const std::filesystem::path report = dir_ / "report";
  SimRun r = Sim("park",
                 {"--autoplay", "--until-level", "2", "--dt", "0.05", "--report", report.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("autoplay: 1 min, level 1, balance "), std::string::npos) << r.err;

  const json j = json::parse(*engine::ReadWholeFile(report / "report.json"));
  ASSERT_EQ(j["levelUps"].size(), 1u);
  EXPECT_EQ(j["levelUps"][0]["level"], 2);
  EXPECT_EQ(j["levelShown"], 2);
  // Level 1 asks for the three junior rides: the bot built them, each for its price.
  ASSERT_EQ(j["builds"].size(), 3u);
  for (const json& b : j["builds"]) {
    EXPECT_GT(b["cost"].get<double>(), 0) << b;
    EXPECT_LE(b["minutes"].get<double>(), j["levelUps"][0]["minutes"].get<double>());
  }
  // It got there on foot and by the axe, and the trees paid for the first ride.
  EXPECT_GT(j["minutesBy"]["walking"].get<double>(), 0);
  EXPECT_GT(j["minutesBy"]["cutting"].get<double>(), 0);
  EXPECT_GT(j["income"]["trees"]["collected"].get<double>(), 500);
  ASSERT_GE(j["cash"].size(), 2u);
  EXPECT_EQ(j["cash"].back()["level"], 1);  // sampled every 30 s, the last before the level-up

  const std::string md = *engine::ReadWholeFile(report / "report.md");
  EXPECT_NE(md.find("![Balance and park level over game time](report.svg)"), std::string::npos);
  EXPECT_NE(md.find("| 2 | "), std::string::npos) << md;
  const std::string svg = *engine::ReadWholeFile(report / "report.svg");
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  // The walk events show the avatar went by the navigation mesh, never put in place.
  int walks = 0;
  for (const json& l : r.lines) walks += l.value("event", "") == "walk";
  EXPECT_GT(walks, 3);
}

TEST_F(Autoplay, ARunThatEndsBeforeItsLevelSaysSoAndExitsFour) {
  SimRun r = Sim("park", {"--autoplay", "--until-level", "3", "--minutes", "1", "--dt", "0.05"});
  EXPECT_EQ(r.code, kLevelNotReached);
  EXPECT_NE(r.err.find("autoplay: stopped after 1 game min at level 1"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.lines.back().value("dump", ""), "final");
}

TEST_F(Autoplay, TheSameSeedAndScriptPrintTheSameHashesAndAnotherRunDiffers) {
  const std::string script = "wait 2\ncash 900\nwalk Joystick Arcade Site\nwait 4\nhash\n";
  const std::vector<std::string> args{"--hash-every", "60", "--seed", "7"};
  const SimRun a = Sim("a", args, script), b = Sim("b", args, script);
  ASSERT_EQ(a.code, 0);
  ASSERT_GE(a.Hashes().size(), 4u);
  EXPECT_EQ(a.Hashes(), b.Hashes());
  for (const std::string& h : a.Hashes()) EXPECT_EQ(h.size(), 16u);
  // Less cash: the balance differs from the cash line on, and the site is not paid in full.
  const SimRun c = Sim("c", args, "wait 2\ncash 300\nwalk Joystick Arcade Site\nwait 4\nhash\n");
  ASSERT_EQ(c.Hashes().size(), a.Hashes().size());
  EXPECT_EQ(c.Hashes().front(), a.Hashes().front()) << "the same first second";
  EXPECT_NE(c.Hashes().back(), a.Hashes().back());

  // The bot repeats itself too.
  const std::vector<std::string> bot{"--autoplay", "--minutes",    "2",  "--dt",
                                     "0.05",       "--hash-every", "200"};
  const SimRun d = Sim("d", bot), e = Sim("e", bot);
  ASSERT_GE(d.Hashes().size(), 10u);
  EXPECT_EQ(d.Hashes(), e.Hashes());
}

TEST_F(Autoplay, ASitePaidFromBesideItsPayPointIsBuiltInItsTurn) {
  // The Pirate Ship's pay point lies in the margin the mesh keeps round its trees' stumps, so a
  // walk there ends short of it, yet a player standing there pays. With cash for everything, the
  // bot builds in order of price: the ship before the dearer Haunted House.
  ASSERT_EQ(Sim("park", {"--dt", "0.05"}, "wait 1\ncash 20000\n").code, 0);
  const std::filesystem::path report = dir_ / "report";
  SimRun r = Sim("park", {"--autoplay", "--minutes", "4", "--dt", "0.05", "--report",
                          report.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const json j = json::parse(*engine::ReadWholeFile(report / "report.json"));
  std::vector<std::string> built;
  for (const json& b : j["builds"]) built.push_back(b["establishment"]);
  const auto ship = std::find(built.begin(), built.end(), "Pirate Ship");
  ASSERT_NE(ship, built.end()) << j["builds"];
  EXPECT_EQ(std::find(built.begin(), ship, "Haunted House"), ship) << j["builds"];
  // No spell of doing nothing at the start: the first cut comes within seconds of the park.
  double firstCut = 1e9;
  for (const json& l : r.lines)
    if (l.value("event", "") == "cut") firstCut = std::min(firstCut, l["t"].get<double>());
  EXPECT_LT(firstCut, 30);
}

// Every value of `part` is in `whole` as it is (objects may hold more keys there).
bool HeldIn(const json& part, const json& whole) {
  if (part.is_object() && whole.is_object()) {
    for (auto it = part.begin(); it != part.end(); ++it)
      if (!whole.contains(it.key()) || !HeldIn(it.value(), whole[it.key()])) return false;
    return true;
  }
  if (part.is_array() && whole.is_array()) {
    if (part.size() != whole.size()) return false;
    for (std::size_t i = 0; i < part.size(); ++i)
      if (!HeldIn(part[i], whole[i])) return false;
    return true;
  }
  return part == whole;
}

TEST_F(Autoplay, EachLookOfTheBotHoldsWhatItReadsAsTheFullDumpHasIt) {
  std::filesystem::create_directories(dir_);
  auto options = std::get<SimOptions>(ParseSimArguments({"--data-dir", dir_.string()}));
  std::ostringstream out;
  SimSession session(options, dir_, out);
  session.RunFor(3);
  ASSERT_TRUE(session.WalkTo("Joystick Arcade Site"));
  using Look = SimSession::Look;
  const struct {
    Look look;
    std::vector<const char*> fields;
  } looks[] = {
      {Look::Play,
       {"balance", "goal", "avatar", "outOfCashPanel", "sites", "establishments", "trees",
        "rewards", "menu"}},
      {Look::Menu, {"balance", "menu"}},
      {Look::Establishments, {"establishments"}},
      {Look::Sites, {"balance", "sites"}},
      {Look::Rewards, {"rewards"}},
  };
  const json full = session.State();
  for (const auto& [look, fields] : looks) {
    const json seen = session.PlayState(look);
    for (const char* field : fields) {
      ASSERT_TRUE(seen.contains(field)) << field << " in look " << static_cast<int>(look);
      EXPECT_TRUE(HeldIn(seen[field], full[field])) << field;
    }
    if (look == Look::Play || look == Look::Establishments) {
      for (const char* field : {"fuel", "pile", "pad", "cashProduced", "upgradeCost", "level"})
        EXPECT_TRUE(seen["establishments"][0].contains(field)) << field;
    }
    if (look == Look::Play || look == Look::Menu) {
      EXPECT_TRUE(seen["menu"].contains("buttons"));
    }
    for (const char* left : {"visitors", "effects", "decorations", "preferences", "files"})
      EXPECT_FALSE(seen.contains(left)) << left;
  }
}

TEST(AutoplayPolicy, TheCheapestPurchaseThatHelpsTheGoalIsChosen) {
  auto site = [](const char* name, const char* category, double cost, bool active = true) {
    return json{{"name", std::string(name) + " Site"},
                {"establishment", name},
                {"category", category},
                {"buildCost", cost},
                {"active", active}};
  };
  auto est = [](const char* name, int level, double cost, int untilCounted) {
    return json{{"name", name},
                {"active", true},
                {"level", level},
                {"nextLevel", level + 1},
                {"pad", std::string(name) + " Upgrade Pad"},
                {"upgradeCost", cost},
                {"upgradesUntilCounted", untilCounted}};
  };
  auto goal = [](json categories, int built, int need, int upgrades, int asked, bool met = false,
                 bool top = false) {
    return json{{"categories", categories},
                {"built", built},
                {"establishments", need},
                {"upgrades", upgrades},
                {"upgradesAsked", asked},
                {"met", met},
                {"top", top}};
  };
  const json sites = {site("Popcorn Stand", "Stand", 1100), site("Pirate Ship", "FamilyRide", 900),
                      site("Hot Dog Cart", "Cart", 1500), site("Juice Stand", "Stand", 50, false)};
  const json ests = {est("Joystick Arcade", 1, 110, 1), est("Round Rockets", 1, 60, 3),
                     est("Merry Go Round", 2, 400, 0)};
  struct Case {
    const char* story;
    json goal;
    const char* place;  // nullptr: nothing to buy
  };
  const Case cases[] = {
      {"a build the goal counts, not the cheaper family ride or the locked-away site",
       goal({"Stand", "Cart"}, 0, 4, 2, 2), "Popcorn Stand Site"},
      {"upgrades asked: one that counts beats a cheaper one three steps away",
       goal({"Stand", "Cart"}, 4, 4, 0, 2), "Joystick Arcade Upgrade Pad"},
      {"builds and upgrades both asked: the cheapest of them", goal({"Stand"}, 0, 4, 0, 2),
       "Joystick Arcade Upgrade Pad"},
      {"the goal is met below the top: wait for the level-up", goal({"Stand"}, 4, 4, 2, 2, true),
       nullptr},
      {"past the last level anything goes: the cheapest step",
       goal({"Stand"}, 6, 6, 0, 0, true, true), "Round Rockets Upgrade Pad"},
  };
  for (const Case& c : cases) {
    const json state = {{"goal", c.goal}, {"sites", sites}, {"establishments", ests}};
    const auto p = AutoPlayer::CheapestUseful(state);
    if (!c.place) {
      EXPECT_FALSE(p) << c.story;
      continue;
    }
    ASSERT_TRUE(p) << c.story;
    EXPECT_EQ(p->place, c.place) << c.story;
  }
  // A place the bot has given up on for now is passed over.
  const json state = {
      {"goal", goal({"Stand", "Cart"}, 0, 4, 2, 2)}, {"sites", sites}, {"establishments", ests}};
  const auto p = AutoPlayer::CheapestUseful(
      state, [](const std::string& place) { return place == "Popcorn Stand Site"; });
  ASSERT_TRUE(p);
  EXPECT_EQ(p->place, "Hot Dog Cart Site");
}
