// Build sites on the real Game scene: the cost panel, paying a site to completion, a built site
// restored at the next start.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PBaseCanvasHandler.h"
#include "game/building/PropertyBase.h"
#include "game/building/UpgradationData.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/persistence/PrefKeys.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

namespace {

constexpr const char* kSite = "Joystick Arcade Site";
constexpr const char* kRide = "Joystick Arcade";

}  // namespace

class BuildingSiteTest : public GameFixture {
 protected:
  PropertyBase& Site(const char* name = kSite) {
    return *Object(name)->GetComponent<PropertyBase>();
  }
  int FullCost(PropertyType type) {
    return GameManager::Instance()->upgradationDataObject->Row(type).buildCost;
  }
  std::vector<engine::HapticType> Haptics() {
    return dynamic_cast<engine::RecordingHaptics&>(services().haptics()).played;
  }
  std::vector<std::string> Analytics() { return services().localAnalytics()->events(); }
  int CreateTasks() {
    const auto& tasks = GameManager::Instance()->notificationsTaskList;
    return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const Notifications& n) {
      return n.id == 1 && n.data == kRide;
    }));
  }
};

TEST_F(BuildingSiteTest, NewSiteShowsItsFullCostAfterATenthOfASecond) {
  Boot();
  PropertyBase& site = Site();
  ASSERT_TRUE(RunUntil(60, [&] { return site.gameObject().activeSelf(); })) << "unlocked";
  const float cost = static_cast<float>(FullCost(PropertyType::JoystickArcade));
  EXPECT_EQ(site.buildCost, cost);
  EXPECT_EQ(site.buildCostTemp, cost);
  EXPECT_EQ(Object(kRide)->GetComponent<DonePropertyHandler>()->propertyType,
            PropertyType::JoystickArcade)
      << "the site hands its kind to the establishment before it is ever active";

  RunFor(0.09);
  EXPECT_FALSE(site.instantiatedCanvasObj) << "not before 0.1 s";
  RunFor(0.03);
  ASSERT_TRUE(site.instantiatedCanvasObj);
  engine::GameObject& panel = *site.instantiatedCanvasObj;
  EXPECT_TRUE(panel.activeInHierarchy());
  // It hangs under the anchor, so the site's last child is still the pay point.
  EXPECT_EQ(panel.parent(), site.gameObject().child(0));
  EXPECT_NE(site.gameObject().child(site.gameObject().childCount() - 1), &panel);
  const engine::Vec3 anchor = site.gameObject().child(0)->transform().position();
  EXPECT_LT(engine::Distance(panel.transform().position(), anchor), 1e-4f);
  EXPECT_TRUE(panel.GetComponent<PBaseCanvasHandler>()->propertyBase);
  ASSERT_TRUE(site.costRemainingText);
  EXPECT_EQ(site.costRemainingText->text(), "600");
  EXPECT_EQ(site.scaleX, panel.transform().localScale().x);

  // Payments refresh the text without decimals, rounded.
  site.buildCost -= 120.6f;
  site.CheckBuildStatus();
  EXPECT_EQ(site.costRemainingText->text(), "479");
}

TEST_F(BuildingSiteTest, PayingTheLastCashBuildsTheEstablishment) {
  Boot();
  RunFor(3);  // the analytics reporter is up
  PropertyBase& site = Site();
  engine::GameObject* panel = site.instantiatedCanvasObj.get();
  ASSERT_NE(panel, nullptr);
  auto* burst = ReferenceManager::Instance()->sphereBurst->GetComponent<engine::ParticleEffect>();
  const auto bursts = burst->playCount();
  ASSERT_EQ(CreateTasks(), 1) << "a fresh park asks for it";

  // A payment of 15 with 10 left completes the site; the excess is not given back.
  site.buildCost = 10;
  site.buildCost -= 15;
  site.CheckBuildStatus();

  EXPECT_EQ(prefs().GetInt(kSite), 1);
  EXPECT_FALSE(site.gameObject().activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(Object(kRide)->activeInHierarchy());
  EXPECT_GT(burst->playCount(), bursts);
  EXPECT_LT(engine::Distance(burst->transform().position(), site.transform().position()), 1e-4f);
  EXPECT_EQ(CreateTasks(), 0) << "the create task left";
  const auto events = Analytics();
  EXPECT_EQ(std::count(events.begin(), events.end(), "1_Created"), 1);
}

TEST_F(BuildingSiteTest, BuildingWithoutAnAnalyticsReporterStillBuilds) {
  Boot();
  RunFor(3);
  engine().Destroy(*Object("Analytics"));
  Frame();
  ASSERT_EQ(CreateTasks(), 1);
  Site().buildCost = 0;
  Site().CheckBuildStatus();
  Frame();
  EXPECT_TRUE(Object(kRide)->activeInHierarchy());
  EXPECT_EQ(CreateTasks(), 0);
}

TEST_F(BuildingSiteTest, BuiltSiteTurnsIntoItsEstablishmentAtTheNextStart) {
  Boot();
  RunPastUnlock();
  Site().buildCost = 0;
  Site().CheckBuildStatus();
  Restart();
  EXPECT_FALSE(Object(kRide)->activeSelf()) << "sites and establishments wait for the unlock";
  RunPastUnlock();
  // Replaced as its level unlocked it.
  EXPECT_FALSE(Object(kSite)->activeSelf());
  EXPECT_TRUE(Object(kRide)->activeInHierarchy());
  auto haptics = Haptics();
  EXPECT_EQ(std::count(haptics.begin(), haptics.end(), engine::HapticType::Success), 1);
  RunFor(0.5);
  EXPECT_FALSE(Site().instantiatedCanvasObj) << "a built site never shows its panel";
  // A site that is still to be built is left alone.
  EXPECT_TRUE(Object("Round Rockets Site")->activeInHierarchy());
  EXPECT_FALSE(Object("Round Rockets")->activeSelf());
}

TEST_F(BuildingSiteTest, ActivatingASiteAgainStartsItsPaymentOverAndKeepsThePanel) {
  // What the tree lock does when the last tree on the site is cut.
  Boot();
  RunPastUnlock();
  RunFor(0.2);
  PropertyBase& site = Site();
  engine::GameObject* panel = site.instantiatedCanvasObj.get();
  site.buildCost = 123;
  site.PropertybaseMainFunc();
  RunFor(0.2);
  EXPECT_EQ(site.buildCost, static_cast<float>(FullCost(PropertyType::JoystickArcade)));
  EXPECT_EQ(site.buildCostTemp, site.buildCost);
  EXPECT_EQ(site.instantiatedCanvasObj.get(), panel);
  EXPECT_EQ(site.gameObject().GetComponentsInChildren<PBaseCanvasHandler>(true).size(), 1u);
}

TEST_F(BuildingSiteTest, CashPaidIntoAnUnfinishedSiteStaysPaidAfterAQuitOrACrash) {
  const std::string key = prefs::RemainingCost(kSite);
  for (const bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "crash");
    Boot();
    RunPastUnlock();
    RunFor(0.2);
    const float full = static_cast<float>(FullCost(PropertyType::JoystickArcade));
    // Two payments, as the detector makes them: take the cash, then ask the site.
    for (int i = 0; i < 2; ++i) {
      Site().buildCost -= 75;
      Site().CheckBuildStatus();
    }
    if (quit) {
      host_->Quit();
    }
    Drop();
    Boot();
    RunPastUnlock();
    RunFor(0.2);
    EXPECT_EQ(Site().buildCost, full - 150);
    EXPECT_EQ(Site().buildCostTemp, full) << "the progress bar still measures the whole cost";
    ASSERT_TRUE(Site().costRemainingText);
    EXPECT_EQ(Site().costRemainingText->text(), "450");

    // Finishing it forgets the rest: a built site keeps no remaining cost.
    Site().buildCost = 0;
    Site().CheckBuildStatus();
    EXPECT_FALSE(prefs().HasKey(key));
    Drop();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // A key a crash left beside the built flag is dropped, and never unbuilds the site.
  Boot([&](engine::Engine& e) {
    e.prefs().SetInt(kSite, 1);
    e.prefs().SetFloat(key, 20);
  });
  RunPastUnlock();
  EXPECT_TRUE(Object(kRide)->activeInHierarchy());
  EXPECT_FALSE(prefs().HasKey(key));
}

TEST_F(BuildingSiteTest, RenamedSiteIsUnbuiltAgain) {
  // Built state is keyed by the site's scene name, so names are part of the save format.
  Boot([](engine::Engine& e) { e.prefs().SetInt("Joystick Arcade Site (old)", 1); });
  RunPastUnlock();
  EXPECT_TRUE(Object(kSite)->activeInHierarchy());
  EXPECT_FALSE(Object(kRide)->activeSelf());
}
