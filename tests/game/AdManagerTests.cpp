// The ad manager on the simulated network: connectivity wait, requests, shows, ad-unit ids and
// the app-open expiry.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/ads/QuillorAdManage.h"
#include "game/core/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using engine::AdFormat;
using fairground::testing::GameFixture;

// Boots the game with a simulated ad network and checks how the ad manager reacts, through its
// flags, counters and events and through the calls that reach the network. A listener set at boot
// appends each reported network call to netLog, and the tests count exact entries there after
// running some game time. With automatic on, loads are answered as time runs; with it off, the
// test settles loads and closes adverts by hand through ads(), the simulated network, while ads_()
// is the manager under test.
class AdManagerTest : public GameFixture {
 protected:
  void BootWithNetLog(bool online, bool automatic = true) {
    Boot([&](engine::Engine& e) {
      auto& s = e.GetSystem<engine::PlatformServices>();
      s.switchableReachability()->SetOnline(online);
      s.simulatedAds()->settings().automatic = automatic;
      s.simulatedAds()->listener = [this](const std::string& what) { netLog.push_back(what); };
    });
  }
  // Matches whole entries, so a load is counted only when its unit id agrees as well.
  int Count(const std::string& what) {
    return static_cast<int>(std::count(netLog.begin(), netLog.end(), what));
  }
  QuillorAdManage& ads_() { return *QuillorAdManage::Instance(); }
  std::vector<std::string> netLog;
};

TEST_F(AdManagerTest, OfflineStartWaitsThenInitialisesAndRequestsOneOfEach) {
  BootWithNetLog(false);
  RunFor(5);
  EXPECT_TRUE(netLog.empty()) << "nothing is asked of the network while offline";
  EXPECT_TRUE(ads_().isInternetCheckingStart);
  EXPECT_FALSE(ads_().isInternetAvailable);

  // Two requests made while offline start no second wait.
  const auto waiting = engine().routines().runningCount();
  ads_().RequestAndLoadInterstitialAd();
  ads_().RequestAndLoadRewardedAd();
  // A second wait would be one more running routine, so an unchanged count proves that both calls
  // joined the first.
  EXPECT_EQ(engine().routines().runningCount(), waiting);
  services().switchableReachability()->SetOnline(true);
  RunFor(3);
  // One of each, although the requests made offline came on top of the wait's own: they are not
  // queued up and replayed.
  EXPECT_EQ(Count("initialize"), 1);
  EXPECT_EQ(Count("interstitial load sim-test/interstitial"), 1);
  EXPECT_EQ(Count("rewarded load sim-test/rewarded"), 1);
  EXPECT_TRUE(ads_().isAdManagerInit);
  EXPECT_TRUE(ads_().IsRewardedAdLoaded());
  EXPECT_FALSE(ads_().isInternetCheckingStart);
}

TEST_F(AdManagerTest, OneConnectivityWaitAtATime) {
  BootWithNetLog(true);
  RunFor(3);
  services().switchableReachability()->SetOnline(false);
  int loadsBefore = ads_().loadCount;
  ads_().RequestAndLoadInterstitialAd();
  ads_().RequestAndLoadInterstitialAd();
  EXPECT_EQ(ads_().loadCount, loadsBefore) << "no request is made offline";
  // The loads made at boot left the same strings in the log, so it is emptied before counting.
  netLog.clear();
  services().switchableReachability()->SetOnline(true);
  RunFor(0.1);
  // The single wait sees a loaded interstitial and rewarded video and asks for nothing.
  EXPECT_EQ(Count("interstitial load sim-test/interstitial"), 0);
  EXPECT_FALSE(ads_().isInternetCheckingStart);
}

TEST_F(AdManagerTest, AdUnitIdsFollowTheTestingSwitch) {
  BootWithNetLog(true);
  Frame();
  auto& a = ads_();
  a.isTesing = false;
  EXPECT_EQ(a.InterstitialUnitId(), "fairground/android/interstitial");
  EXPECT_EQ(a.RewardedUnitId(), "fairground/android/rewarded");
  // The id is worked out on each call, so a change of platform shows at once.
  services().SetPlatform(engine::PlatformKind::IOS);
  EXPECT_EQ(a.InterstitialUnitId(), "fairground/ios/interstitial");
  a.isTesing = true;
  EXPECT_EQ(a.InterstitialUnitId(), "sim-test/interstitial");
  EXPECT_EQ(a.RewardedUnitId(), "sim-test/rewarded");
  a.RequestBannerAd();
  EXPECT_EQ(a.bannerView->unitId(), "sim-test/banner") << "the banner always uses the test id";
}

TEST_F(AdManagerTest, InterstitialWithNothingLoadedRestoresInputAndTime) {
  BootWithNetLog(true, /*automatic=*/false);
  RunFor(1);
  int closes = 0;
  ads_().OnInterstitialAdClose.Add([&] { ++closes; });
  auto* bg = UIManager::Instance()->bg.get();
  bg->raycastTarget = true;
  // Stopped time and a background that takes touches are set up first, so that the restoring can
  // be seen.
  engine().clock().SetTimeScale(0);
  ads_().ShowInterstitialAd();
  EXPECT_EQ(engine().clock().timeScale(), 1);
  EXPECT_FALSE(bg->raycastTarget);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(ads_().showCount, 0);

  // Loaded and shown: the close step raises the notification and restores the same things.
  ASSERT_TRUE(ads().ResolveLoad(AdFormat::Interstitial, true));
  bg->raycastTarget = true;
  ads_().ShowInterstitialAd();
  EXPECT_TRUE(ads().showing());
  // Time is stopped only after the show has begun, so the scale of 1 checked below must come from
  // the close step.
  engine().clock().SetTimeScale(0);
  ads().Close();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(engine().clock().timeScale(), 1);
  EXPECT_FALSE(bg->raycastTarget);
}

TEST_F(AdManagerTest, RewardedVideoReportsEarnAndClose) {
  BootWithNetLog(true, /*automatic=*/false);
  RunFor(1);
  std::vector<std::string> seen;
  auto& a = ads_();
  a.OnUserEarnedRewardEvent.Add([&] { seen.push_back("earned"); });
  a.OnAdClosedEvent.Add([&] { seen.push_back("closed"); });
  a.OnAdFailedToShowEvent.Add([&] { seen.push_back("failed"); });
  EXPECT_FALSE(a.IsRewardedAdLoaded());
  ads().ResolveLoad(AdFormat::Rewarded, true);
  EXPECT_TRUE(a.IsRewardedAdLoaded());
  // Only the first of the two shows fails. The second needs no new load in between.
  ads().FailNextShow();
  a.ShowRewardedAd();
  a.ShowRewardedAd();
  ads().Earn();
  ads().Close();
  // Comparing the whole list also checks the order, and that the failed show raised no close.
  EXPECT_EQ(seen, (std::vector<std::string>{"failed", "earned", "closed"}));
}

TEST_F(AdManagerTest, AppOpenAdvertExpiresFourHoursAfterItLoaded) {
  BootWithNetLog(true);
  RunFor(1);
  auto& a = ads_();
  struct Case {
    double hoursLater;
    bool shown;
  };
  // The limit itself counts as expired: 3 h 59 min (14340 s) after loading still shows, exactly 4
  // h (14400 s) does not. Expiry time minus the timeout gives the moment of loading, from which
  // the clock is set.
  for (Case c : {Case{3 + 59.0 / 60, true}, Case{4, false}}) {
    SCOPED_TRACE(c.hoursLater);
    a.RequestAndLoadAppOpenAd();
    RunFor(1.5);
    ASSERT_NE(a.appOpenAd, nullptr);
    // Back in the foreground that long after the advert loaded.
    wallClock_.Set(a.appOpenExpireTime - QuillorAdManage::APPOPEN_TIMEOUT +
                   std::chrono::duration_cast<engine::WallTime::duration>(
                       std::chrono::duration<double>(c.hoursLater * 3600)));
    netLog.clear();
    ads().SetAppState(engine::AppState::Foreground);
    RunFor(0.05);
    EXPECT_EQ(Count("app-open show"), c.shown ? 1 : 0);
    // Coming back while it is on screen shows nothing more.
    ads().SetAppState(engine::AppState::Foreground);
    RunFor(0.05);
    EXPECT_EQ(Count("app-open show"), c.shown ? 1 : 0);
    RunFor(6);  // the shown one closes by itself and is forgotten
    // An expired advert was never shown and may still be held, so both fields are reset by hand to
    // let each case start alike.
    a.appOpenAd.reset();
    a.isShowingAppOpenAd = false;
  }
}

TEST_F(AdManagerTest, PaidEventsWriteTheirLogLine) {
  std::vector<std::string> lines;
  int sink =
      engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  BootWithNetLog(true);
  RunFor(2);
  ads_().ShowInterstitialAd();
  // The sink writes into a local vector, so it must be gone before the test returns.
  engine::Log::RemoveSink(sink);
  // The match is on the whole line, which ends right after the value with no closing bracket.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Interstitial ad received a paid event. (currency: USD, value: 1200"),
            lines.end());
}
