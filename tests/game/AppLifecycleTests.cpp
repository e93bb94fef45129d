// The app going to the background and coming back, as a phone does it: the park writes what it
// writes at quit and flushes its store on the way out (a phone may end it there without a word),
// its clocks stand still while it is away, and the return reaches the ad manager with the wall
// clock moved on.
#include <algorithm>
#include <chrono>

#include "game/ads/QuillorAdManage.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/building/QuitTimeText.h"
#include "game/persistence/PrefKeys.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

constexpr const char* kBuilt = "Joystick Arcade";
constexpr const char* kBuiltSite = "Joystick Arcade Site";
constexpr const char* kStartedSite = "Round Rockets Site";

class AppLifecycleTest : public GameFixture {
 protected:
  void BootLoggingAds() {
    Boot([&](engine::Engine& e) {
      e.prefs().SetInt(kBuiltSite, 1);
      e.GetSystem<engine::PlatformServices>().simulatedAds()->listener =
          [this](const std::string& what) { adLog.push_back(what); };
    });
  }
  int AdCount(const std::string& what) const {
    return static_cast<int>(std::count(adLog.begin(), adLog.end(), what));
  }
  std::vector<std::string> adLog;
};

TEST_F(AppLifecycleTest, AParkEndedInTheBackgroundComesBackWithItsQuitTimesAndItsStartedSite) {
  BootLoggingAds();
  RunFor(1);
  auto* site = Object(kStartedSite)->GetComponent<PropertyBase>();
  ASSERT_TRUE(site->gameObject().activeInHierarchy());
  site->buildCost = site->buildCostTemp - 25;  // the player paid 25 in so far
  site->CheckBuildStatus();
  const float remaining = site->buildCost;
  auto* ride = Object(kBuilt)->GetComponent<DonePropertyHandler>();
  EXPECT_EQ(prefs().GetInt(prefs::Machine(kBuilt)), 1);

  const auto framesBefore = engine().clock().frameCount();
  host_->EnterBackground();
  host_->EnterBackground();  // will- and did-enter-background both come; one is heard
  EXPECT_TRUE(host_->inBackground());
  EXPECT_EQ(prefs().GetInt(prefs::Machine(kBuilt)), 2);
  EXPECT_EQ(prefs().GetString(prefs::Time(kBuilt)),
            FormatQuitTime(wallClock_.Now() + std::chrono::seconds(ride->seconds)));
  EXPECT_EQ(AdCount("app background"), 1) << "the ad manager hears of it once";
  EXPECT_EQ(engine().clock().frameCount(), framesBefore);

  // The system ends the app in the background: no quit, no more writes. An hour later it starts.
  Drop();
  wallClock_.Advance(3600);
  Boot();
  RunPastUnlock();
  RunFor(1.05);
  EXPECT_GT(Object(kBuilt)->GetComponent<DonePropertyHandler>()->cashProduced, 0)
      << "the returning player's takings, from the quit time written on the way out";
  EXPECT_FLOAT_EQ(Object(kStartedSite)->GetComponent<PropertyBase>()->buildCost, remaining);
}

TEST_F(AppLifecycleTest, TheReturnReachesTheAdManagerWithTheWallClockMovedOn) {
  // An app-open advert is good for four hours after it loaded: a short trip away shows it on the
  // way back, a long one finds it stale.
  const struct {
    double awaySeconds;
    int shown;
  } cases[] = {{600, 1}, {5 * 3600, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.awaySeconds);
    BootLoggingAds();
    RunFor(2);
    QuillorAdManage::Instance()->RequestAndLoadAppOpenAd();
    RunFor(1.5);
    ASSERT_NE(QuillorAdManage::Instance()->appOpenAd, nullptr);
    host_->EnterBackground();
    wallClock_.Advance(c.awaySeconds);
    host_->EnterForeground();
    host_->EnterForeground();
    EXPECT_FALSE(host_->inBackground());
    RunFor(0.1);
    EXPECT_EQ(AdCount("app foreground"), 1);
    EXPECT_EQ(AdCount("app-open show"), c.shown);
    adLog.clear();
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace fairground::testing
