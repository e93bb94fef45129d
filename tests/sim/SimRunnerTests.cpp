// The headless runner as scripts drive it: input checking, dumps, restarts and the advert flow.
#include <gtest/gtest.h>

#include "tests/support/TestHttpServer.h"
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless/SimRunner.h"
#include "app/headless/SimSession.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "game/building/QuitTimeText.h"

using namespace fairground::sim;

namespace {

// What one run left behind: its exit code, its output parsed line by line in the order printed,
// and its error text. A run refused at its arguments has no lines, so a test must check the code
// before it reaches for lines.back().
struct RunResult {
  int code = 0;
  std::vector<nlohmann::json> lines;
  std::string err;

  // Picks the lines that hold the key with exactly this value, in printed order; lines without the
  // key are skipped, so events and dumps can share one list. It returns copies in a new vector, so
  // callers copy what they take from it. They mostly follow with .at(0), which throws and so fails
  // the test when the dump or event is not there.
  std::vector<nlohmann::json> Where(const std::string& key, const std::string& value) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
      if (l.contains(key) && l[key] == value) out.push_back(l);
    return out;
  }
};

// Runs the headless runner inside the test process, on string streams instead of the real input
// and output. The data folder belongs to one test, and runs started within that test share it
// unless the test empties it.
class SimRunner : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run side by side out of one another's
  // folders.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fg-sim-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an ended run could carry the same process id and name, and its store would
    // make a fresh park start half played. The folder is not created here, so a test that puts
    // files in before its run must create it.
    std::filesystem::remove_all(dir_);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs a whole script to its end and gathers what came out. The extra arguments go after the
  // fixture's own. Calling it twice in one test continues from the store the first run left, since
  // both use dir_. A test that must act in the middle of a run, or add objects to the scene,
  // drives SimSession itself instead.
  RunResult Script(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--data-dir", dir_.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = ParseSimArguments(args);
    RunResult r;
    // Refused arguments are turned into a result here, with 2 as the code and the reason as the
    // error text. The tests expect the same code for a faulty script, so both kinds of bad input
    // can be checked alike.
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
    // Parsing throws on a line that is not JSON, so a stray message on the output fails the test.
    // Messages for people belong on the error stream, which is kept apart in err.
    for (std::string line; std::getline(lines, line);)
      r.lines.push_back(nlohmann::json::parse(line));
    return r;
  }

  std::filesystem::path dir_;
};

}  // namespace

// A script is checked as a whole before the first of its lines is run. "wait 1" followed by "fly
// away" must therefore print nothing at all, although its first line is good.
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
      // Numbers outside their documented ranges.
      {"wait 1e19\n", "script line 1: wait needs"},
      {"frames 100000001\n", "script line 1: frames needs"},
      {"clock +1e19\n", "script line 1: clock needs"},
      {"clock +3000000000\nrestart away 3000000000\n", "script line 2: the script's time away"},
      {"set-pref cashAvailable float 1e300\n", "script line 1: set-pref float needs"},
      {"set-pref level int 99999999999\n", "script line 1: set-pref int needs"},
      {"cash -5\n", "script line 1: cash needs"},
      {"cash 2e9\n", "script line 1: cash needs"},
      {"app sideways\n", "script line 1: app needs"},
      {"house-ad open\n", "script line 1: house-ad needs show|hide|click|wait"},
      {"house-ad show now\n", "script line 1: house-ad needs"},
      {"restart later\n", "script line 1: restart takes"},
      {"restart away -1\n", "script line 1: restart takes"},
      // Bytes that are not UTF-8: a lone byte, a cut-off sequence, a surrogate, an overlong form.
      {"goto Tree \xff\n", "script line 1: the line is not valid UTF-8"},
      {"wait 1\npress Ok\xc3\n", "script line 2: the line is not valid UTF-8"},
      {"set-pref k\xed\xa0\x80 int 1\n", "script line 1: the line is not valid UTF-8"},
      {"dump \xc0\xaf\n", "script line 1: the line is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    RunResult r = Script(c.script);
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_TRUE(r.lines.empty()) << "nothing runs";
  }
  // The option at fault stands first in its row, because the check below looks for a[0] in the
  // error text. Script puts --data-dir and --script in front of them, so the rows are judged in
  // the company of a script read from the input.
  const std::vector<std::string> arguments[] = {
      {"--dt", "0"},       {"--dt", "1e-300"},    {"--dt", "1e-12"},   {"--dt", "1.5"},
      {"--seconds", "-1"}, {"--seconds", "1e19"}, {"--scene", "Nope"}, {"--bogus"},
      {"--house-ads", "file:///etc/passwd"}, {"--house-ads"},
      {"--hash-every", "0"}, {"--hash-every", "2.5"}, {"--autoplay"}, {"--stats"},
      {"--until-level", "7"}, {"--until-level", "0"}, {"--minutes", "-1"}, {"--ads", "sometimes"},
      {"--report"}, {"--assets"},
  };
  for (const auto& a : arguments) {
    RunResult r = Script("", a);
    EXPECT_EQ(r.code, 2) << a[0];
    EXPECT_NE(r.err.find(a[0]), std::string::npos) << r.err;
  }
  // Assets that are not there stop the start with their name, before any file is made.
  const RunResult noAssets = Script("", {"--assets", (dir_ / "absent.zip").string()});
  // The arguments are well formed here and the start itself fails, hence 1 and not the 2 of bad
  // input.
  EXPECT_EQ(noAssets.code, 1);
  EXPECT_NE(noAssets.err.find("assets '" + (dir_ / "absent.zip").string() + "' not found"),
            std::string::npos)
      << noAssets.err;
  // The runs above used the same folder, so this also shows that not one of the refused scripts
  // and arguments made a store.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite"));
}

// The line is split into key, type and value by position, not by looking for the word "string". A
// search for it would cut "mystringkey" in two or take the key "string" for the type. The value
// runs to the end of the line: the two spaces inside stay, those at the end go, and a missing
// value is an empty string.
TEST_F(SimRunner, StringPreferencesAreReadByFields) {
  RunResult r = Script(
      "set-pref mystringkey string hello world\n"
      "set-pref string string two  spaces inside  \n"
      "set-pref empty string\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto& prefs = r.lines.back()["preferences"];
  EXPECT_EQ(prefs["mystringkey"], "hello world");
  EXPECT_EQ(prefs["string"], "two  spaces inside") << "the key may be the word string";
  EXPECT_EQ(prefs["empty"], "");
}

// The first set-pref comes before any frame, so the menu finds the volume in the store when it
// starts. The waits after the presses give the panels time to reach their end scale before a dump
// compares it exactly. The loading dump is taken 1.5 s after Play, while the menu is still there;
// five seconds more bring the park.
TEST_F(SimRunner, TheMainMenuOpensItsOptionsAndPlayLoadsThePark) {
  RunResult r = Script(
      "set-pref optionsMasterVolume float 0.5\n"
      "wait 2\n"
      "press Options Button\n"
      "wait 1.5\n"
      "dump options\n"
      "press Back Button\n"
      "wait 2\n"
      "press Play Button\n"
      "wait 1.5\n"
      "dump loading\n"
      "wait 5\n"
      "press Quit Game Button\n"
      "wait 1\n"
      "dump quit\n",
      {"--scene", "Main Menu"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto options = r.Where("dump", "options").at(0);
  EXPECT_EQ(options["scene"], "Main Menu");
  EXPECT_EQ(options["menu"]["options"], true);
  EXPECT_EQ(options["menu"]["objects"]["volumeSlider"]["scale"], (nlohmann::json{1, 1, 1}));
  EXPECT_EQ(options["menu"]["objects"]["playObjects"]["shown"], false);
  EXPECT_EQ(options["settings"]["volume"], 0.5);
  const auto loading = r.Where("dump", "loading").at(0);
  EXPECT_EQ(loading["menu"]["loading"]["shown"], true);
  EXPECT_EQ(loading["menu"]["objects"]["BackPanel"]["scale"], (nlohmann::json{0, 0, 0}));
  const auto quit = r.Where("dump", "quit").at(0);
  EXPECT_EQ(quit["scene"], "Game");
  EXPECT_EQ(quit["quitMenu"]["open"], true);
  EXPECT_EQ(quit["quitMenu"]["objects"]["yesOrNoPanel"]["scale"], (nlohmann::json{2, 2, 1}));
  // The field "menu" holds the main menu's state in that scene and the fuel menu's in the park.
  // The quit menu has a field of its own, so opening it must leave "menu" as it was.
  EXPECT_EQ(quit["menu"]["open"], false) << "the fuel menu keeps its field";
}

// A set-pref after the first frames changes the stored value behind the running game's back, while
// cash goes through the game and reaches the store, the balance and the text. Scripts that want
// set-pref to give starting money must therefore have it before their first wait.
TEST_F(SimRunner, SetPrefWritesTheStoreOnlyAndCashSetsTheBalance) {
  RunResult r = Script(
      "wait 1\n"
      "set-pref cashAvailable float 900\n"
      "dump stored\n"
      "cash 1550\n"
      "dump set\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto stored = r.Where("dump", "stored").at(0);
  EXPECT_EQ(stored["preferences"]["cashAvailable"], 900.0);
  EXPECT_EQ(stored["balance"], 0.0) << "the game read its balance at start";
  auto set = r.Where("dump", "set").at(0);
  EXPECT_EQ(set["balance"], 1550.0);
  EXPECT_EQ(set["preferences"]["cashAvailable"], 1550.0);
  EXPECT_EQ(set["cashText"].get<std::string>().back(), 'K') << "the HUD shows it at once";
}

// Neither 0xFF nor 0xFE can occur in UTF-8, and 0xE9 at the end of a string is a sequence cut off.
// By default the JSON library throws when it prints such a string, so one odd key or file name
// could end the whole dump. One U+FFFD has to stand in for each bad byte, in names as well as in
// contents.
TEST_F(SimRunner, InvalidBytesInTheStoreAndTheDataFolderComeOutReplaced) {
  // SetUp only removes the folder, and the store and the file below are written before any run
  // could make it.
  std::filesystem::create_directories(dir_);
  {
    // The inner scope closes the store before the run starts. Held open here, it would be locked
    // for the runner, as the test on unsaved progress shows.
    engine::Preferences prefs;
    ASSERT_TRUE(prefs.Open(dir_ / engine::Preferences::kDefaultFileName));
    prefs.SetString("note\xff", "caf\xe9");
  }
  engine::WriteFileAtomic(dir_ / "notes\xfe.json", "{\"Items\": \"\xff\"}");
  RunResult r = Script("frames 1\ndump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto dump = r.Where("dump", "dump").at(0);
  EXPECT_EQ(dump["preferences"]["note\uFFFD"], "caf\uFFFD");
  EXPECT_EQ(dump["files"]["notes\uFFFD.json"], "{\"Items\": \"\uFFFD\"}");
}

// The frame count tells a true restart from a game that merely went on: three frames before and
// two after would otherwise give 5. The balance comes back from the store, and the text shows 1500
// as "1.5 K".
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

TEST_F(SimRunner, ARunWhoseProgressWasNotSavedSaysSoInItsDumpAndExitsThree) {
  // Healthy first: saving, and exit 0.
  RunResult healthy = Script("frames 2\n");
  ASSERT_EQ(healthy.code, 0) << healthy.err;
  // The whole object is compared, so a field added to "saves" has to be added here as well.
  EXPECT_EQ(healthy.lines.back()["saves"],
            (nlohmann::json{{"saving", true}, {"failedThisRun", false}, {"notice", nullptr}}));

  // Another instance holds the store through the first start only; the restart saves again,
  // but the run as a whole did not keep everything.
  auto other = std::make_unique<engine::Preferences>();
  // The open store keeps its lock for as long as this object lives. It sits behind a pointer so
  // that it can be let go in the middle of the run below.
  ASSERT_TRUE(other->Open(dir_ / engine::Preferences::kDefaultFileName));
  std::vector<std::string> args{"--data-dir", dir_.string(), "--script", "-"};
  auto options = std::get<SimOptions>(ParseSimArguments(args));
  std::ostringstream out, err;
  bool saveFailed = false;
  {
    // Driven by hand, because the lock must be released between two steps of one run and Script
    // only returns once the run is over.
    SimSession session(options, dir_, out);
    session.RunFrames(2);
    session.Dump("locked");
    // The lock has to go before Restart, which opens the store again. The other way round, the
    // second start would be locked out too and the "free" dump would still say that nothing is
    // saved.
    other.reset();
    session.Restart();
    session.Dump("free");
    session.Finish();
    // Read after Finish and before the scope ends the session. The failure of the first start must
    // still be counted although the second one saved well, as saving now and having saved
    // everything are two different answers.
    saveFailed = session.saveFailed();
  }
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (auto j = nlohmann::json::parse(line); j.contains("dump")) dumps.push_back(j);
  // "locked", "free" and the final dump that Finish writes.
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0]["saves"]["saving"], false);
  EXPECT_NE(dumps[0]["saves"]["notice"].get<std::string>().find(
                "Progress is not being saved: cannot open prefs.sqlite (database is locked)"),
            std::string::npos);
  EXPECT_EQ(dumps[1]["saves"]["saving"], true);
  EXPECT_TRUE(saveFailed) << "counted over the restart";

  // The same through the runner's entry point.
  engine::Preferences holder;
  // This holder lives to the end of the test, so the run below is locked out from its start to its
  // end.
  ASSERT_TRUE(holder.Open(dir_ / engine::Preferences::kDefaultFileName));
  RunResult locked = Script("frames 2\n");
  EXPECT_EQ(locked.code, 3);
  EXPECT_NE(locked.err.find("not all saved"), std::string::npos) << locked.err;
  EXPECT_EQ(locked.lines.back()["dump"], "final") << "the final dump comes first";
}

// With "ad manual" the adverts wait for the script's answers, so the order of the lines matters.
// The first close comes before any interstitial was shown and has to be ignored. The long wait
// lets the countdown show the one loaded before, and only then has the second close something to
// close.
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
      "ad interstitial close\n"
      "app background\n"
      "app foreground\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> ads;
  for (const auto& l : r.Where("event", "ad")) ads.push_back(l["what"]);
  // Looks anywhere in the list, so these checks say that something happened and not when. The
  // order is checked for the first entry alone.
  auto has = [&](const std::string& what) {
    return std::find(ads.begin(), ads.end(), what) != ads.end();
  };
  EXPECT_EQ(ads.front(), "initialize") << "nothing is asked of the network while offline";
  EXPECT_TRUE(has("interstitial loaded"));
  EXPECT_TRUE(has("rewarded failed-to-load"));
  EXPECT_TRUE(has("interstitial close ignored: nothing to answer"));
  EXPECT_TRUE(has("interstitial show")) << "the countdown asked for it";
  EXPECT_TRUE(has("interstitial closed"));
  EXPECT_TRUE(has("app background") && has("app foreground")) << "the ad manager hears of both";
  auto analytics = r.Where("event", "analytics");
  ASSERT_FALSE(analytics.empty());
  EXPECT_EQ(analytics[0]["name"], "Game_Loaded");
}

// The picture is fetched once, kept in the data folder and used again after the restart. Two
// counts show it: the session's own download count, which starts again at 0 with the restart, and
// the server's, which runs over both starts and must stay at 1.
TEST_F(SimRunner, HouseAdvertsShowOpenTheirStorePageAndComeFromTheCacheAfterARestart) {
  fairground::testing::TestHttpServer server;
  server.SetFile("a.png", fairground::testing::MakePng(5, 5));
  // The outer braces are the list and the next pair its single entry. The library reads a list of
  // pairs that begin with a string as an object, and json::array keeps the outer level from being
  // read that way too.
  server.SetFile("cat.json", nlohmann::json::array({{{"id", "com.a.app"},
                                                     {"name", "A"},
                                                     {"image_url", server.Url("/file/a.png")},
                                                     {"value", "1"}}})
                                 .dump());
  RunResult r = Script(
      "wait 3\n"
      "house-ad wait\n"
      "dump ready\n"
      "house-ad show\n"
      "dump shown\n"
      "house-ad click\n"
      "dump clicked\n"
      "restart\n"
      "house-ad wait\n"
      "dump again\n",
      {"--house-ads", server.Url("/file/cat.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  // Gives the advert's state from the dump with this label, or null when there is not exactly one
  // such dump. Fields read from null are null again, so the comparisons fail one by one instead of
  // ending the test with an exception.
  auto houseAd = [&](const char* label) {
    auto dumps = r.Where("dump", label);
    return dumps.size() == 1 ? dumps[0]["houseAd"] : nlohmann::json();
  };
  EXPECT_EQ(houseAd("ready")["catalogue"], 1);
  EXPECT_EQ(houseAd("ready")["isLoaded"], true);
  EXPECT_EQ(houseAd("ready")["pictureDownloads"], 1);
  EXPECT_EQ(houseAd("shown")["panel"], true);
  EXPECT_EQ(houseAd("clicked")["panel"], false);
  EXPECT_EQ(houseAd("clicked")["storePageOpened"],
            "https://play.google.com/store/apps/details?id=com.a.app");
  EXPECT_EQ(houseAd("again")["isLoaded"], true);
  EXPECT_EQ(houseAd("again")["pictureDownloads"], 0);
  EXPECT_EQ(houseAd("again")["cacheFiles"].size(), 1u);
  EXPECT_EQ(server.Hits("/file/a.png"), 1);
}

// Follows the money all the way round: stored cash, paid into the site, earned by the ride, laid
// out as bricks and picked up by the avatar. The set-pref must stay ahead of the first wait, or
// the game would start with nothing to pay with.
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
  // Finds an entry by name, or gives null. Reading a bool or number from null throws, so a missing
  // ride or site fails the test.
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
  // Compared exactly: 1000 less 850 leaves 150, and a payment step taken from the balance but not
  // credited to the site, or taken twice, would show.
  EXPECT_EQ(afterBuild, 1000.0 - 850) << "the site's cost, every step of it paid into the site";

  auto earned = r.Where("dump", "earned").at(0);
  auto ride = find(earned["establishments"], "Round Rockets");
  EXPECT_GT(ride["cashProduced"].get<double>(), 1.0);
  EXPECT_GT(ride["activeBricks"].get<int>(), 0) << "the ride's cycle laid the takings out";

  auto collected = r.Where("dump", "collected").at(0);
  // A lower bound, as the ride may earn more between the dump and the moment the avatar arrives.
  // The 1 taken off leaves room for a small difference between the sum produced and the sum picked
  // up.
  EXPECT_GT(collected["balance"].get<double>(),
            afterBuild + ride["cashProduced"].get<double>() - 1);
  EXPECT_EQ(find(collected["establishments"], "Round Rockets")["activeBricks"], 0);
}

TEST_F(SimRunner, CuttingTreesAloneEarnsTheFirstJuniorRide) {
  // A fresh park: fell the trees on the Joystick Arcade's site and in the two nearest groves,
  // then pay the site in with what they gave.
  std::string script = "wait 3\n";
  // There are 22 trees in the list, so 600 in cash asks for a little over 27 a tree on average.
  // The limit of 180 s, less the first 3, leaves about 8 s for reaching and felling each.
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
  // The felled trees must be on disk as well as in the running game, under the file name the dump
  // shows.
  EXPECT_NE(paid["files"]["Store Data"].get<std::string>().find("\"Items\""), std::string::npos);
}

TEST_F(SimRunner, AReturningPlayerGetsTheBonusAfterFiveMinutesAway) {
  // Build Round Rockets, then reopen the app after some time away: more than 300 s gives the
  // establishment its full-tank bonus at once, less gives nothing until its own run.
  const struct {
    const char* away;
    bool bonus;
  } cases[] = {{"200", false}, {"301", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    // Both cases use the same data folder. Without this the second would start with the ride
    // already built and paid for.
    std::filesystem::remove_all(dir_);
    // The ride is built and the app left in the same run, as the quit time is recorded on the way
    // out. The 1.5 s after the restart are enough for the bonus to be given but too short for the
    // ride's first own takings.
    RunResult r = Script(std::string("cash 1000\nwait 3\nwalk Round Rockets Site\nwait 6\n") +
                         "restart away " + c.away + "\nwait 1.5\ndump back\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto back = r.Where("dump", "back").at(0);
    // Starts at a value that fails both checks below, so a ride missing from the dump cannot pass
    // for one that produced nothing.
    double produced = -1;
    for (const auto& e : back["establishments"])
      if (e["name"] == "Round Rockets") produced = e["cashProduced"];
    EXPECT_EQ(back["preferences"]["Round RocketsMachine"], 2) << "the quit was recorded";
    if (c.bonus)
      EXPECT_GT(produced, 1.0);
    else
      EXPECT_EQ(produced, 0.0);
  }
}

// In the background a wait moves the wall clock and runs no frames, and a walk is refused with an
// event instead of stopping the script. Dumps still work there. The second "app background" in a
// row must change nothing: no second message to the adverts and no new quit time.
TEST_F(SimRunner, InTheBackgroundTheFramesStandStillWhileTheWallClockMovesOn) {
  RunResult r = Script(
      "cash 1000\nwait 3\nwalk Round Rockets Site\nwait 6\ndump before\n"
      "app background\napp background\nwait 3600\nwalk Joystick Arcade Site\ndump away\n"
      "app foreground\nwait 1\napp background\ndump again\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto before = r.Where("dump", "before").at(0), away = r.Where("dump", "away").at(0),
             again = r.Where("dump", "again").at(0);
  EXPECT_EQ(away["frame"], before["frame"]) << "no frame ran while away";
  // One second in the foreground is 60 frames at the runner's usual step. The hour away adds none.
  EXPECT_EQ(again["frame"].get<int>(), away["frame"].get<int>() + 60);
  EXPECT_EQ(away["preferences"]["Round RocketsMachine"], 2) << "written on the way out";
  const auto refused = r.Where("event", "script");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["ignored"], "walk");
  EXPECT_EQ(refused[0]["reason"], "the app is in the background");
  // Each trip away writes the quit time again: the two lie the hour away and a second apart.
  auto quitTime = [](const nlohmann::json& dump) {
    return fairground::ParseQuitTime(dump["preferences"]["Round RocketsTime"].get<std::string>());
  };
  const auto first = quitTime(away), second = quitTime(again);
  ASSERT_TRUE(first && second);
  // The first time is written on entering the background, then 3600 s pass there and 1 s in front
  // before the second is written: 3601. Had the repeated "app background" or the return written it
  // anew, the difference would be wrong.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(*second - *first).count(), 3601);
  int backgrounds = 0;
  for (const auto& l : r.Where("event", "ad")) backgrounds += l["what"] == "app background";
  EXPECT_EQ(backgrounds, 2) << "told twice the first time, heard once";
}

TEST_F(SimRunner, WalkGoesRoundAFenceThatCupsTheWayAndThroughAGrove) {
  // A fence shaped like a cup opens towards the avatar between it and the target: heading
  // straight at the target, or stepping aside, only walks deeper into the cup.
  auto options = std::get<SimOptions>(ParseSimArguments({"--data-dir", dir_.string()}));
  std::ostringstream out;
  {
    // Driven by hand, because the fence and the target must be in the scene before the script
    // walks.
    SimSession session(options, dir_, out);
    engine::Engine& e = session.engine();
    // Places one wall by its centre and full size. The collider gives it its shape and the
    // obstacle component makes the navigation mesh leave it out. The back wall lies at z 6 from x
    // -6 to 6, the sides run from z 2 to 6, so the cup is four deep and its way out is back past z
    // 2.
    auto fence = [&](const char* name, engine::Vec3 at, engine::Vec3 size) {
      engine::GameObject& o = e.CreateObject(name);
      o.transform().SetPosition(at);
      o.transform().SetLocalScale(size);
      o.AddComponent<engine::BoxCollider>();
      o.AddComponent<engine::NavObstacle>();
    };
    fence("Test Fence Back", {0, 0.6f, 6}, {12, 1.2f, 0.3f});
    fence("Test Fence West", {-6, 0.6f, 4}, {0.3f, 1.2f, 4});
    fence("Test Fence East", {6, 0.6f, 4}, {0.3f, 1.2f, 4});
    e.CreateObject("Test Target").transform().SetPosition({0, 0, 9});
    // The mesh is made anew once all three walls stand. One baked before them would lead the
    // avatar straight into the cup.
    ASSERT_TRUE(e.GetSystem<engine::NavMeshSystem>().Rebake());
    // Then on through the West Grove to a tree at its far side.
    auto script = ParseScript("wait 3\nwalk Test Target\ndump behind\nwalk Tree 3\ndump grove\n");
    // The full name is needed, since inside this fixture plain Script means the method that runs
    // one.
    ASSERT_TRUE(std::holds_alternative<fairground::sim::Script>(script));
    session.Run(std::get<fairground::sim::Script>(script));
    session.Finish();
  }
  std::vector<nlohmann::json> walks, dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.value("event", "") == "walk") walks.push_back(j);
    if (j.contains("dump")) dumps.push_back(j);
  }
  ASSERT_EQ(walks.size(), 2u);
  for (const auto& w : walks) {
    EXPECT_TRUE(w["arrived"].get<bool>()) << w;
    EXPECT_LE(w["distance"].get<double>(), 0.6);
  }
  const auto behind = dumps.at(0)["avatar"]["position"];
  EXPECT_GT(behind[2].get<double>(), 6.0) << "behind the fence";
  // The event's time counts from the start of the session: 3 s of waiting, then at most 20 s for
  // the walk.
  EXPECT_LT(walks[0]["t"].get<double>(), 3 + 20) << "straight round, not by trial and error";
}

// Three rides are paid for in turn, then 300 s are left for visitors to come, queue, ride and
// leave. The events tell of the rides' runs, the last dump of what these left behind: bricks,
// queues, visitors and satisfaction.
TEST_F(SimRunner, AFreshParkWithCashBuildsTheLevelOneRidesAndVisitorsRideEachWithinFiveMinutes) {
  RunResult r = Script(
      "set-pref cashAvailable float 5000\n"
      "wait 3\n"
      "walk Joystick Arcade Site\n"
      "wait 8\n"
      "walk Round Rockets Site\n"
      "wait 8\n"
      "walk Merry Go Round Site\n"
      "wait 8\n"
      "dump built\n"
      "wait 300\n"
      "dump played\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto played = r.Where("dump", "played").at(0);
  for (const char* ride : {"Joystick Arcade", "Round Rockets", "Merry Go Round"}) {
    int starts = 0, releases = 0;
    for (const auto& e : r.Where("event", "ride")) {
      if (e["establishment"] != ride) continue;
      // An event that is not a start is counted as a release. Starts may be ahead by the time of
      // the last dump, as a ride can still be running then, but a release without its start would
      // be wrong.
      ++(e["what"] == "start" ? starts : releases);
      EXPECT_EQ(e["visitors"], 3) << ride << " seats three";
    }
    EXPECT_GE(releases, 1) << ride;
    EXPECT_GE(starts, releases) << ride;
    for (const auto& e : played["establishments"]) {
      if (e["name"] != ride) continue;
      EXPECT_GT(e["activeBricks"].get<int>(), 0) << ride << ": its releases laid bricks";
      EXPECT_EQ(e["queue"]["places"].size(), 3u);
      EXPECT_EQ(e["queue"]["npcCounter"], 3);
    }
  }
  const auto& visitors = played["visitors"];
  // An active visitor is either on an errand or going home. One counted in both, or in neither,
  // breaks the sum.
  EXPECT_EQ(visitors["active"].get<int>(),
            visitors["onErrand"].get<int>() + visitors["goingHome"].get<int>());
  EXPECT_GT(visitors["pooled"].get<int>() + visitors["active"].get<int>(), 0);
  EXPECT_GE(played["satisfaction"].get<int>(), 15) << "three rides, +5 each";
  EXPECT_NE(played["visitorsText"], "0") << "the counter shows on the HUD";
}

// The level is counted from 0 inside and from 1 on the screen, so building the third ride turns
// the inner level to 1 and the text to "2". The analytics event is named after the level just
// finished, as the player sees it.
TEST_F(SimRunner, TheThirdJuniorRideRaisesTheParkWithItsPanelTasksAndGround) {
  RunResult r = Script(
      "set-pref cashAvailable float 5000\n"
      "wait 3.5\n"  // the first task display comes 3 s after the first frame
      "dump start\n"
      "walk Joystick Arcade Site\nwait 8\n"
      "walk Round Rockets Site\nwait 8\n"
      "walk Merry Go Round Site\nwait 12\n"  // paid, raised, and the tasks shown 3 s after
      "dump raised\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto start = r.Where("dump", "start").at(0);
  EXPECT_EQ(start["level"], 0);
  // The slots on the screen do not follow the order of the task list: slot 0 shows the Merry Go
  // Round while the first task is the Joystick Arcade.
  EXPECT_EQ(start["taskSlots"][0], (nlohmann::json{{"active", true},
                                                   {"text", "Create Merry Go Round"},
                                                   {"marker", "create"}}));
  EXPECT_EQ(start["tasks"][0], (nlohmann::json{{"id", 1}, {"data", "Joystick Arcade"},
                                               {"upgradeLevel", 0}}));
  EXPECT_EQ(start["levelUpPanel"]["active"], false);
  const auto raised = r.Where("dump", "raised").at(0);
  EXPECT_EQ(raised["level"], 1);
  EXPECT_EQ(raised["levelText"], "2");
  EXPECT_EQ(raised["levelUpPanel"]["text"], "2");
  ASSERT_EQ(raised["areas"].size(), 6u);
  // Just the ground of the new level is shown. The one before it has to be switched off as well as
  // the new one on.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(raised["areas"][i]["active"], i == 1) << i;
  EXPECT_EQ(raised["taskSlots"][0]["text"], "Create Ice Cream Cart");
  int completed = 0;
  for (const auto& e : r.Where("event", "analytics")) completed += e["name"] == "Level_1_Completed";
  EXPECT_EQ(completed, 1);
}

// A tank of 5 burnt at 1/6 a minute lasts 30 minutes or 1800 s, so the wait of 1810 s ends just
// past it. The coarse step of 0.05 s makes that 36200 frames instead of 108600. The 2000 given
// later covers both the refill at 500 and the upgrade at 132.
TEST_F(SimRunner, ARideLeftAloneRunsDryAndThePadBringsItBack) {
  // Round Rockets built, left alone past its tank (5 at 1/6 a minute, 30 minutes), refilled
  // from its pad (reached by the pad's own name) and upgraded there.
  RunResult r = Script(
      "cash 1000\nwait 3\nwalk Round Rockets Site\nwait 12\n"
      "goto Round Rockets Cash Area\nwait 1\ndump built\n"
      "wait 1810\ndump dry\nwait 60\ndump still\n"
      "cash 2000\ngoto Round Rockets Upgrade Pad\nwait 0.5\ndump menu\n"
      "press Refill Button\nwait 1.5\ndump refilled\n"
      "press Upgrade Tab Inactive\npress Upgrade Button\nwait 0.1\ndump upgraded\n",
      {"--dt", "0.05"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto ride = [](const nlohmann::json& dump) {
    for (const auto& e : dump["establishments"])
      if (e["name"] == "Round Rockets") return e;
    return nlohmann::json();
  };
  auto built = ride(r.Where("dump", "built").at(0));
  EXPECT_EQ(built["fuel"]["capacity"], 5);
  EXPECT_FALSE(built["fuel"]["outOfFuel"].get<bool>());
  // A full tank would say 1800 s; the 100 s of room cover the time since the ride was built.
  EXPECT_GT(built["fuel"]["fuelEndTimeInSeconds"].get<double>(), 1700);
  EXPECT_FALSE(built["black"].get<bool>());
  EXPECT_EQ(built["upgradeCost"], 12 * 11);

  auto dry = ride(r.Where("dump", "dry").at(0));
  auto still = ride(r.Where("dump", "still").at(0));
  EXPECT_TRUE(dry["fuel"]["outOfFuel"].get<bool>());
  EXPECT_EQ(dry["fuel"]["current"], 0);
  EXPECT_TRUE(dry["black"].get<bool>());
  // Sixty more seconds lie between the two dumps, so a ride that still earned with an empty tank
  // would show a higher sum in the second.
  EXPECT_LE(still["cashProduced"].get<double>(), dry["cashProduced"].get<double>())
      << "no takings while dry";

  auto menu = r.Where("dump", "menu").at(0)["menu"];
  EXPECT_TRUE(menu["open"].get<bool>());
  EXPECT_EQ(menu["establishment"], "Round Rockets");
  EXPECT_EQ(menu["tab"], "fuel");
  EXPECT_EQ(menu["percentage"], "0%");
  EXPECT_EQ(menu["refillText"], "500.00");
  EXPECT_TRUE(menu["buttons"]["refill"]["shown"].get<bool>());
  EXPECT_FALSE(menu["buttons"]["refillVideo"]["shown"].get<bool>());

  auto refilled = r.Where("dump", "refilled").at(0);
  EXPECT_FALSE(ride(refilled)["fuel"]["outOfFuel"].get<bool>());
  EXPECT_FALSE(ride(refilled)["black"].get<bool>());
  EXPECT_FALSE(ride(refilled)["fuel"]["refilling"].get<bool>());
  // Not exactly 5, because the ride burns again as soon as it is filled: 1.5 s use about 0.004.
  EXPECT_GT(ride(refilled)["fuel"]["current"].get<double>(), 4.9);

  auto upgraded = r.Where("dump", "upgraded").at(0);
  EXPECT_EQ(ride(upgraded)["level"], 2);
  EXPECT_EQ(upgraded["menu"]["levelNo"], "LEVEL 2");
  EXPECT_EQ(upgraded["menu"]["tab"], "upgrade");
  // Upgrades are stored as the number bought, so level 2 is kept as 1. The file is checked too,
  // since an upgrade held only in memory would be gone after a restart.
  EXPECT_EQ(upgraded["ridesUpgrade"].at(0)["currentUpgrade"], 1);
  EXPECT_EQ(upgraded["ridesUpgrade"].size(), 6u);
  EXPECT_NE(upgraded["files"]["RidesUpgradeJson"].get<std::string>().find(
                R"({"currentUpgrade":1,"maxUpgrade":0})"),
            std::string::npos);
}

// Building and coming back are checked in one run: the sites are paid in turn, the balance is read
// before the restart, and the final dump shows what the second start made of the store.
TEST_F(SimRunner, WithCashTheGateAndEveryLevelOneDecorationArePaidInAndStandBuiltAfterARestart) {
  const std::vector<std::string> sites = {
      "Park Gate Site",          "Entrance Flower Pot 1 Site", "Entrance Flower Pot 2 Site",
      "Entrance Lamp 1 Site",    "Entrance Lamp 2 Site",       "Entrance Bench 1 Site",
      "Entrance Bench 2 Site",   "Entrance Lamp 3 Site",       "Entrance Lamp 4 Site"};
  std::string script = "wait 3\ncash 5000\n";
  for (const std::string& site : sites)
    script += "walk " + site + "\nwait " + (site == "Park Gate Site" ? "7" : "3") + "\n";
  script += "dump paid\nrestart\nwait 1\n";
  RunResult r = Script(script);
  ASSERT_EQ(r.code, 0) << r.err;
  for (const auto& walk : r.Where("event", "walk")) EXPECT_TRUE(walk["arrived"].get<bool>());

  // Comes to 4250, compared exactly. Nothing in the script earns money, so any difference is a
  // site paid short or paid twice.
  const auto paid = r.Where("dump", "paid").at(0);
  // 250 for the gate, four lamps of 60, two pots of 40 and two benches of 90.
  EXPECT_EQ(paid["balance"], 5000.0 - 250 - 4 * 60 - 2 * 40 - 2 * 90);
  const auto final = r.Where("dump", "final").at(0);
  std::map<std::string, nlohmann::json> decorations;
  for (const auto& d : final["decorations"]) decorations[d["name"].get<std::string>()] = d;
  for (const std::string& site : sites) {
    SCOPED_TRACE(site);
    EXPECT_TRUE(decorations[site]["built"].get<bool>());
    EXPECT_FALSE(decorations[site]["active"].get<bool>()) << "a built site is gone at the start";
  }
  // A site that was not paid for, so that a flag set for every decoration does not pass.
  EXPECT_FALSE(decorations["Midway Lamp 1 Site"]["built"].get<bool>());
  // Each built decoration reports its kind once at the start after the restart.
  std::map<std::string, int> events;
  // Counts over both starts. A decoration reported when it is built as well as at the next start
  // would come out at twice these numbers.
  for (const auto& e : r.Where("event", "analytics")) ++events[e["name"].get<std::string>()];
  EXPECT_EQ(events["Decor_Gate_Created"], 1);
  EXPECT_EQ(events["Decor_Lamp_Created"], 4);
  EXPECT_EQ(events["Decor_Pot_Created"], 2);
  EXPECT_EQ(events["Decor_Bench_Created"], 2);
}

// "ad manual" comes before the Watch button so that the video waits for the script. Earning comes
// before closing, as the gift panel has to be there two frames after the close. The cash is paid
// in once the Claim button is pressed, and the park has no other income, which makes the final
// balance exactly the 500.
TEST_F(SimRunner, AFreshParkOffersAMoneyBagAndItsVideoPaysFiveHundred) {
  RunResult r = Script(
      "wait 70\n"
      "dump seventy\n"
      "ad manual\n"
      "walk Level 1 Money Bag\n"
      "wait 2\n"
      "dump offer\n"
      "press Money Bag Watch Button\n"
      "ad rewarded earn\n"
      "ad rewarded close\n"
      "frames 2\n"
      "dump gift\n"
      "press Gift Cash Claim Button\n"
      "wait 3\n"
      "ad rewarded load-ok\n"
      "frames 1\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto seventy = r.Where("dump", "seventy").at(0)["rewards"]["objects"];
  EXPECT_TRUE(std::any_of(seventy.begin(), seventy.end(), [](const nlohmann::json& o) {
    return o["name"] == "Level 1 Money Bag" && o["active"] == true;
  }));
  const auto offer = r.Where("dump", "offer").at(0)["rewards"]["offer"];
  EXPECT_EQ(offer["kind"], "MoneyBag");
  EXPECT_EQ(offer["watchInteractable"], true);
  const auto gift = r.Where("dump", "gift").at(0);
  EXPECT_EQ(gift["rewards"]["giftCashPanel"]["active"], true);
  EXPECT_EQ(gift["rewards"]["giftCashPanel"]["text"], "500");
  // With manual answers, the request made after the video stays open until the script's "load-ok",
  // which is why the same field is true in the final dump.
  EXPECT_EQ(gift["ads"]["rewarded"], false) << "the next video is on its way";
  const auto final = r.Where("dump", "final").at(0);
  EXPECT_EQ(final["balance"], 500);
  EXPECT_EQ(final["cashText"], "500");
  EXPECT_EQ(final["rewards"]["giftCashPanel"]["active"], false);
  EXPECT_EQ(final["ads"]["rewarded"], true);
  // A press that finds no button it can use is reported and the script goes on, so it has to be
  // looked for here.
  for (const auto& p : r.Where("event", "press")) EXPECT_EQ(p["pressed"], true) << p.dump();
}

// No "ad manual" here, so the adverts answer by themselves. Scripted adverts above show one within
// 225 s of waiting; 600 s leave time for a second if closing the first leads to a new load and a
// new countdown.
TEST_F(SimRunner, TenMinutesOfPlayShowMoreThanOneInterstitial) {
  RunResult r = Script("wait 600\n");
  ASSERT_EQ(r.code, 0) << r.err;
  int shows = 0;
  for (const auto& l : r.Where("event", "ad")) shows += l["what"] == "interstitial show";
  EXPECT_GE(shows, 2) << "each closed interstitial is followed by a fresh one";
  // The dump's own count has to agree with the events, so a show that is reported but not counted,
  // or counted and not reported, is caught.
  EXPECT_EQ(r.Where("dump", "final").at(0)["ads"]["interstitialsShown"], shows);
}
