// Cross-promotion house adverts in the Game scene, against a catalogue server inside the test:
// the rotation, the picture cache across runs, the store page, and a hostile catalogue that must
// neither escape the data folder nor stop the game.
#include <filesystem>
#include <set>

#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "game/ads/HouseAdCatalogue.h"
#include "game/ads/HouseAdData.h"
#include "game/ads/ShowHouseAdAnimation.h"
#include "game/ads/HouseAdServerData.h"
#include "game/content/GameAssets.h"
#include "game/persistence/PrefKeys.h"
#include "tests/game/GameFixture.h"
#include "tests/support/TestHttpServer.h"

namespace fairground::testing {
namespace {

// Answers the installed-app query from a fixed set, so a test decides which entries the rotation
// has to pass over.
class ListedApps final : public engine::InstalledApps {
 public:
  explicit ListedApps(std::set<std::string> apps) : apps_(std::move(apps)) {}
  bool IsInstalled(const std::string& id) const override { return apps_.count(id) > 0; }

 private:
  std::set<std::string> apps_;
};

// `value` is JSON rather than a string so that a test can pass other types; the default "1" makes
// the entry active.
nlohmann::json Entry(const std::string& id, const std::string& name, const std::string& imageUrl,
                     nlohmann::json value = "1") {
  return {{"id", id}, {"name", name}, {"image_url", imageUrl}, {"value", value}, {"desc", "d"}};
}

class HouseAdTest : public GameFixture {
 protected:
  // The base goes first because it creates the data folder. The three pictures differ in width (4,
  // 6 and 2), so a width check tells which one was loaded.
  void SetUp() override {
    GameFixture::SetUp();
    server_.SetFile("a.png", MakePng(4, 4, 255, 0, 0));
    server_.SetFile("b.png", MakePng(6, 3, 0, 255, 0));
    server_.SetFile("c.png", MakePng(2, 2, 0, 0, 255));
  }
  // The game with its catalogue address pointing at `path` of the test server.
  // Timeouts are generous except where a test waits one out on purpose.
  void BootWith(const std::string& path, std::set<std::string> installed = {},
                float totalSeconds = 10) {
    // The fixture shares its assets as const, so the address is changed in a copy. It has to be in
    // assets_ before Boot, because StartHost hands that pointer to the host; it also stays there
    // for Restart, which therefore asks the same server.
    auto assets = std::make_shared<GameAssets>(*GameAssets::Load());
    assets->game["houseAds"]["houseAdDesktopUrl"] = server_.Url(path);
    assets_ = assets;
    // Runs before the scene is built, so the first catalogue request already meets these settings.
    // They belong to this engine only: a Restart gets them again only if its own callback sets
    // them.
    Boot([&](engine::Engine& e) {
      auto& s = e.GetSystem<engine::PlatformServices>();
      s.SetInstalledApps(std::make_unique<ListedApps>(installed));
      engine::WebRequestSettings w;
      w.connectTimeoutSeconds = totalSeconds;
      w.totalTimeoutSeconds = totalSeconds;
      // Bodies are limited to 1 MiB, 1,048,576 bytes.
      w.maxBodyBytes = 1u << 20;
      s.web().SetSettings(w);
    });
  }
  // SetFile names are served under /file/, so this one is reached by booting with
  // "/file/cat.json".
  void Catalogue(const nlohmann::json& entries) { server_.SetFile("cat.json", entries.dump()); }
  std::string Pic(const char* name) { return server_.Url(std::string("/file/") + name); }

  // Frames until every request has been answered; the worker is waited for, never slept on.
  void Settle() {
    // The first frame lets the scene send its requests. Each round then waits for the worker and
    // runs three frames, in which answers are handled and may start further requests: a catalogue
    // and then its picture take two rounds. Eight rounds bound the wait, and anything still
    // pending fails the test. A failed ASSERT here leaves only this helper, not the calling test.
    Frame();
    auto& web = services().web();
    for (int round = 0; round < 8 && web.pending() > 0; ++round) {
      ASSERT_TRUE(web.WaitIdle(10));
      for (int i = 0; i < 3; ++i) Frame();
    }
    EXPECT_EQ(web.pending(), 0);
  }
  HouseAdServerData& Ads() { return *HouseAdServerData::Instance(); }
  // The names of the files in the data folder.
  std::set<std::string> DataFiles() {
    // Lists the top level only and keeps bare names, so the checks don't depend on the folder's
    // path.
    std::set<std::string> out;
    for (const auto& f : std::filesystem::directory_iterator(dir_))
      out.insert(f.path().filename().string());
    return out;
  }

  // TearDown drops the host before the fixture's members are destroyed, so the server outlives the
  // app that talks to it.
  TestHttpServer server_;
};

TEST_F(HouseAdTest, RotationPassesOverTheInstalledAppAndComesBackToTheNextCandidate) {
  Catalogue(nlohmann::json::array({Entry("com.a.app", "A", Pic("a.png")),
                                   Entry("com.b.app", "B", Pic("b.png")),
                                   Entry("com.c.app", "C", Pic("c.png"), "0")}));
  // A is installed and C has value "0", which leaves B as the only candidate.
  BootWith("/file/cat.json", {"com.a.app"});
  Settle();
  ASSERT_EQ(Ads().adData.size(), 3u);
  EXPECT_TRUE(Ads().isLoaded);
  EXPECT_EQ(Ads().ad.id, "com.b.app");
  ASSERT_TRUE(Ads().AdImage);
  ASSERT_TRUE(Ads().AdImage->picture);
  EXPECT_EQ(Ads().AdImage->picture->width, 6);
  EXPECT_EQ(server_.Hits("/file/a.png"), 0);  // the installed app's picture is never fetched

  RunFor(3);  // the HUD is up: the "More games" control shows for the ready advert
  EXPECT_TRUE(Object("More Games Button")->activeSelf());
  EXPECT_TRUE(Ads().ShowHouseAd());
  // The show is recorded under the app's id, and the counter moves from B's index 1 to 2, the
  // place where the next search begins.
  EXPECT_EQ(prefs().GetInt("com.b.app"), 1);
  EXPECT_EQ(prefs().GetInt(prefs::kHouseAdCounter), 2);
  EXPECT_TRUE(Ads().panelShown());
  EXPECT_TRUE(Object("House Ad Window")->activeSelf());
  Frame();
  EXPECT_FALSE(Object("More Games Button")->activeSelf());

  Ads().HideHouseAd();
  RunFor(1.1);  // the next advert is prepared a second after closing: 3 is past the end, A is
  Settle();     // installed, so B again, from the cache this time
  EXPECT_TRUE(Ads().isLoaded);
  EXPECT_EQ(Ads().ad.id, "com.b.app");
  // Still one request after two preparations, so the second picture came from the cache.
  EXPECT_EQ(server_.Hits("/file/b.png"), 1);
  EXPECT_TRUE(Ads().panelShown());  // the panel goes off ten seconds after closing
  // With the 1.1 s already run this makes at least 10.6 s since closing, past the ten-second mark.
  RunFor(9.5);
  EXPECT_FALSE(Ads().panelShown());
}

TEST_F(HouseAdTest, NoActiveEntryPreparesNothingAndResetsTheRotation) {
  // Neither "0" nor "no" counts as active, yet both entries stay in adData.
  Catalogue(nlohmann::json::array({Entry("com.a.app", "A", Pic("a.png"), "0"),
                                   Entry("com.b.app", "B", Pic("b.png"), "no")}));
  BootWith("/file/cat.json");
  // Set before the first frame, to a value other than 0, so that the reset checked below can be
  // seen.
  prefs().SetInt(prefs::kHouseAdCounter, 1);
  Settle();
  EXPECT_EQ(Ads().adData.size(), 2u);
  EXPECT_FALSE(Ads().isLoaded);
  EXPECT_EQ(prefs().GetInt(prefs::kHouseAdCounter), 0);
  EXPECT_EQ(server_.Hits("/file/a.png") + server_.Hits("/file/b.png"), 0);
}

TEST_F(HouseAdTest, APictureFetchedOnceIsReadFromTheCacheOnTheNextRun) {
  Catalogue(nlohmann::json::array({Entry("com.a.app", "Coaster Kingdom", Pic("a.png"))}));
  BootWith("/file/cat.json");
  Settle();
  ASSERT_TRUE(Ads().isLoaded);
  const std::string cacheFile = *HouseAdCacheFileName("Coaster Kingdom");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / cacheFile));
  EXPECT_EQ(Ads().pictureDownloads, 1);

  // The data folder and the assets with the test address survive the restart, while the engine and
  // the scene's components are new.
  Restart([](engine::Engine&) {});
  Settle();
  EXPECT_TRUE(Ads().isLoaded);
  // pictureDownloads starts again with the new run, whereas the server's hits add up over both:
  // one for the picture, two for the catalogue, which is fetched on each run.
  EXPECT_EQ(Ads().pictureDownloads, 0);
  EXPECT_EQ(server_.Hits("/file/a.png"), 1);
  EXPECT_EQ(server_.Hits("/file/cat.json"), 2);
  EXPECT_EQ(Ads().AdImage->picture->width, 4);
}

TEST_F(HouseAdTest, ShowingBeforeTheCatalogueArrivesStartsAPreparationThatFindsNothing) {
  Catalogue(nlohmann::json::array({Entry("com.a.app", "A", Pic("a.png"))}));
  BootWith("/file/cat.json");
  Frame();  // the catalogue is asked for; its answer cannot come in this frame
  EXPECT_FALSE(Ads().ShowHouseAd());
  // With no entries to choose from, the preparation is over at once and leaves the counter at 0.
  EXPECT_FALSE(Ads().isLoadingAd);
  EXPECT_EQ(prefs().GetInt(prefs::kHouseAdCounter), 0);
  Settle();  // the catalogue's own arrival prepares the advert
  EXPECT_TRUE(Ads().isLoaded);
}

TEST_F(HouseAdTest, TappingTheAdvertOpensItsStorePageAndClosesThePanel) {
  Catalogue(nlohmann::json::array({Entry("com.b.app", "B", Pic("b.png"))}));
  BootWith("/file/cat.json");
  Settle();
  ASSERT_TRUE(Ads().ShowHouseAd());
  Ads().ClickADBtn();
  // The cast gives null if the services hold another kind of opener, and the ASSERT then stops the
  // test before the pointer is used.
  auto* opener = dynamic_cast<engine::RecordingUrlOpener*>(&services().urls());
  ASSERT_TRUE(opener);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0], "https://play.google.com/store/apps/details?id=com.b.app");
  EXPECT_FALSE(Ads().panelShown());
}

TEST_F(HouseAdTest, TheOlderComponentAnimatesItsFirstElevenShowsAndOpensTheMarketPage) {
  // This format has separate ids and values per platform. value_android is the number 1 here and
  // must come out as the text "1" below.
  server_.SetFile("old.json", nlohmann::json::array({{{"id_android", "com.old.app"},
                                                      {"id_ios", "1"},
                                                      {"name", "Old"},
                                                      {"image_url", Pic("a.png")},
                                                      {"value_ios", 0},
                                                      {"value_android", 1},
                                                      {"desc", ""}}})
                                  .dump());
  // Both components use the same rotation counter, so the newer one gets an empty catalogue and
  // has no advert of its own to show.
  Catalogue(nlohmann::json::array());
  BootWith("/file/cat.json");
  auto& obj = engine().CreateObject("Old House Ads");
  auto& panel = engine().CreateObject("Old House Ad Panel");
  auto& window = engine().CreateObject("Old House Ad Window", &panel);
  // Switched off beforehand, so that finding it active later shows the component turned it on.
  panel.SetActive(false);
  auto& old = obj.AddComponent<HouseAdData>();
  old.url = server_.Url("/file/old.json");
  old.panel = &panel;
  obj.AddComponent<ShowHouseAdAnimation>().adPanel = &window;
  Settle();
  ASSERT_EQ(old.adData.size(), 1u);
  EXPECT_EQ(old.adData[0].value_android, "1");
  EXPECT_TRUE(panel.activeSelf()) << "the first entry is active";
  old.DownloadImages(5);  // past the end: the first entry, and the rotation starts again
  Settle();
  ASSERT_TRUE(old.isLoaded);
  EXPECT_EQ(prefs().GetInt(prefs::kHouseAdCounter), 0);
  for (int i = 0; i < 12; ++i) {
    // Reset before each show, so an active window means this very show animated it. Twelve shows
    // go one past the eleven animated ones, and the total further down counts both kinds.
    window.SetActive(false);
    old.ShowHouseAd();
    EXPECT_EQ(window.activeSelf(), i < HouseAdData::kAnimatedShows) << "show " << i;
  }
  EXPECT_EQ(prefs().GetInt(prefs::kHouseAdTottleCount), 12);
  old.ClickADBtn();
  auto* opener = dynamic_cast<engine::RecordingUrlOpener*>(&services().urls());
  ASSERT_TRUE(opener);
  ASSERT_FALSE(opener->opened.empty());
  EXPECT_EQ(opener->opened.back(), "market://details?id=com.old.app");
}

// Needs no fixture: the reader and the cache naming work on plain text, without an engine.
TEST(HouseAdCatalogueTest, UnsafeNamesAndIdsAreSkippedAndEveryMemberIsReadAsText) {
  const std::string big(10000, 'n');
  nlohmann::json entries = nlohmann::json::array();
  // The name with a NUL is built with an explicit length, since the plain constructor would stop
  // at the NUL and leave a harmless "x".
  for (const std::string& name :
       {std::string("../evil"), std::string("/etc/evil"), std::string("a/b"), std::string("a\\b"),
        std::string(".hidden"), std::string(".."), std::string("x\0y", 3), std::string("tab\tname"),
        big, std::string("")})
    entries.push_back(Entry("com.x.app", name, "http://h/p"));
  for (const char* id : {"cashAvailable", "levelNumber", "com..x", "1com.x", "com.x app", ""})
    entries.push_back(Entry(id, "Fine", "http://h/p"));
  // Number and boolean members become text, and the missing desc becomes an empty string.
  entries.push_back({{"id", "com.ok.app"}, {"name", 42}, {"value", 1}, {"image_url", true}});
  // An element that isn't an object is skipped like a bad entry, without losing the good one
  // before it.
  entries.push_back(7);
  CatalogueRead read = ReadHouseAdCatalogue(entries.dump());
  ASSERT_EQ(read.entries.size(), 1u);
  const AdDateFromServer& ok = read.entries[0];
  EXPECT_EQ(ok.name, "42");
  EXPECT_EQ(ok.value, "1");
  EXPECT_EQ(ok.image_url, "true");
  EXPECT_EQ(ok.desc, "");
  // One problem per skipped entry: ten names, six ids and the bare 7 make 17 of the 18 entries.
  EXPECT_EQ(read.problems.size(), entries.size() - 1);

  // Cache names stay in the folder, are stable, and differ for names that sanitise alike.
  EXPECT_EQ(HouseAdCacheFileName("Gem Garden"), HouseAdCacheFileName("Gem Garden"));
  EXPECT_NE(HouseAdCacheFileName("Gem Garden"), HouseAdCacheFileName("Gem_Garden"));
  // rfind from position 0 is a starts-with test. The prefix keeps an advert called "prefs.sqlite"
  // from naming a file exactly that.
  EXPECT_EQ(HouseAdCacheFileName("prefs.sqlite")->rfind("house-ad-", 0), 0u);
  // The 9 is the length of "house-ad-"; a 255-character name is cut so that the whole file name
  // has 66 characters.
  EXPECT_EQ(HouseAdCacheFileName(std::string(255, 'z'))->size(), 9u + 40 + 17);

  for (const char* text : {"", "{", "{}", "\"text\"", "[1, 2]", "null"})
    EXPECT_TRUE(ReadHouseAdCatalogue(text).entries.empty()) << text;
}

TEST_F(HouseAdTest, AHostileCatalogueOrServerLeavesTheDataFolderAloneAndTheGameRunning) {
  server_.SetFile("text.png", "<html>not a picture</html>");
  server_.SetFile("bad.json", "[{\"id\": \"com.a.app\", \"name\": ");
  server_.SetFile("shape.json", "{\"id\": \"com.a.app\"}");
  // Four entries have names the reader refuses. The fifth is well formed and stays, but its
  // picture is HTML, so one entry is kept and still no advert becomes ready.
  server_.SetFile("evil.json",
                  nlohmann::json::array({Entry("com.a.app", "../evil", Pic("a.png")),
                                         Entry("com.b.app", "/tmp/evil", Pic("a.png")),
                                         Entry("com.c.app", std::string("n\0ul", 4), Pic("a.png")),
                                         Entry("com.d.app", std::string(10000, 'l'), Pic("a.png")),
                                         Entry("com.e.app", "Not A Picture", Pic("text.png"))})
                      .dump());
  struct Case {
    const char* path;
    std::size_t catalogue;  // entries kept
    float totalSeconds = 10;
  };
  // Only the stalled request has to run into its time limit, so it gets 0.3 s instead of ten.
  const Case cases[] = {{"/file/evil.json", 1}, {"/file/bad.json", 0}, {"/file/shape.json", 0},
                        {"/huge", 0},           {"/endless", 0},       {"/stall", 0, 0.3f},
                        {"/status500", 0},      {"/file/missing", 0}};
  // The data folder is not cleared between cases, so a file left by one would also show up in the
  // checks of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    BootWith(c.path, {}, c.totalSeconds);
    Settle();
    EXPECT_EQ(Ads().adData.size(), c.catalogue);
    EXPECT_FALSE(Ads().isLoaded);
    EXPECT_FALSE(Ads().isLoadingAd);  // a failed picture does not hold the rotation up
    // No picture cached (the non-picture neither), nothing written next to the data folder.
    for (const std::string& f : DataFiles()) EXPECT_NE(f.rfind("house-ad-", 0), 0u) << f;
    // Where "../evil" would land if it were joined to the data folder. An absolute name would
    // replace the folder altogether, hence the check on /tmp/evil.
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "evil"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil"));
    const double t = Now();
    RunFor(1);  // the game goes on
    EXPECT_GT(Now(), t + 0.9);
    host_->Quit();
    Drop();
  }
}

}  // namespace
}  // namespace fairground::testing
