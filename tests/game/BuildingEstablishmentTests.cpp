// Built establishments on the real Game scene: what an activation sets up, the production of
// takings and bricks, the upgrade step, the returning player's bonus and the camera rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/building/QuitTimeText.h"
#include "game/building/UpgradationData.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/player/ObjectsDetector.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

namespace {

// The scene name also begins the establishment's preference keys, such as "Joystick
// ArcadeMachine", so renaming the object breaks the lookup and cuts it off from its saved state.
constexpr const char* kRide = "Joystick Arcade";
// The site's name is itself the key of its built flag: setting it to 1 before the boot gives an
// establishment that is already built.
constexpr const char* kSite = "Joystick Arcade Site";

}  // namespace

// Drives establishments through the game's own entry points: Build() finishes a site, Run() plays
// a single production step, and SetRow() puts in figures from which the expected takings can be
// worked out by hand. Activation sets the visitor figure, so SetRow() belongs before Build().
class EstablishmentTest : public GameFixture {
 protected:
  GameManager& gm() { return *GameManager::Instance(); }
  DonePropertyHandler& Dph(const char* name = kRide) {
    return *Object(name)->GetComponent<DonePropertyHandler>();
  }
  // The site paid in full, as the detector would leave it.
  void Build(const char* site = kSite) {
    // A zero cost followed by CheckBuildStatus() is how a last payment ends, so the site gives way
    // to its establishment in the normal manner.
    auto* pb = Object(site)->GetComponent<PropertyBase>();
    pb->buildCost = 0;
    pb->CheckBuildStatus();
  }
  // Row `type` of the table replaced by profit `p` and `v` visitors a minute.
  void SetRow(PropertyType type, int p, int v) {
    // The table is shared as const, so a changed copy is published through a new pointer; a holder
    // of the old pointer keeps the old figures.
    auto table = *gm().upgradationDataObject;
    auto& row = table.upgradationData[static_cast<std::size_t>(type)];
    row.profitPerVisitor = p;
    row.visitorsPerMinute = v;
    gm().upgradationDataObject = std::make_shared<const UpgradationDataObject>(table);
  }
  // One production run with no wait, finished.
  void Run(DonePropertyHandler& d, bool bonus = false, bool bricks = false) {
    // With a wait of 0 the step completes within the one frame that follows. It adds takings even
    // when neither a bonus nor bricks are asked for.
    d.StartCoroutine(d.ProducingCashCoroutine(bonus, bricks, 0));
    Frame();
  }
  std::vector<std::string> Analytics() { return services().localAnalytics()->events(); }
};

TEST_F(EstablishmentTest, ActivationCountsOpensPathsAndPopsIn) {
  Boot();
  RunFor(0.5);
  // Taken before Build(), because the activation itself raises the level.
  const int satisfaction = gm().satisfactionLevel;
  Build();
  DonePropertyHandler& d = Dph();
  EXPECT_EQ(gm().juniorCount, 1);
  // A ride opens the first path object and leaves the second shut; the stand test below checks the
  // second.
  EXPECT_TRUE(gm().pathObjects[0]->activeSelf());
  EXPECT_FALSE(gm().pathObjects[1]->activeSelf());
  for (auto& p : d.pathsToOn) EXPECT_TRUE(p->activeSelf());
  EXPECT_EQ(gm().satisfactionLevel, satisfaction + 5);
  // After a restart this key reads 2 instead of 1, a difference the bonus tests rely on.
  EXPECT_EQ(prefs().GetInt("Joystick ArcadeMachine"), 1);
  EXPECT_EQ(prefs().GetInt("Joystick ArcadeupgradationLevel"), 1);
  // The cost is the profit per visitor times (10 + level): 11 times at level 1, 14 times at level
  // 4.
  EXPECT_EQ(d.currentUpgradeCost, d.profitPerVisitor * 11);
  EXPECT_FALSE(d.collectionAreaCollider->enabled()) << "nothing to collect yet";

  // The pop-in grows the establishment from nothing, and popScale drops once it has reached full
  // size.
  EXPECT_EQ(d.transform().localScale().x, 0);
  ASSERT_TRUE(RunUntil(60, [&] { return !d.popScale; }));
  EXPECT_GE(d.transform().localScale().x, 1);
  EXPECT_LT(d.transform().localScale().x, 1 + 3.0f / 30) << "overshoots by one frame at most";
}

TEST_F(EstablishmentTest, StandsAddLessSatisfactionAndCountAsStands) {
  Boot();
  Frame();
  const int satisfaction = gm().satisfactionLevel;
  // Switched on by hand, so the test need not wait for the stand to be unlocked.
  Object("Popcorn Stand Site")->SetActive(true);
  Build("Popcorn Stand Site");
  EXPECT_EQ(gm().standCount, 1);
  EXPECT_EQ(gm().satisfactionLevel, satisfaction + 3);
  EXPECT_TRUE(gm().pathObjects[1]->activeSelf());
}

// One step is worth 5 x (4 + 0.2) / 60 = 0.35. The first falls at 60 s, so 59.9 s gives nothing,
// 60.1 s gives one step and 70.1 s gives eleven.
TEST_F(EstablishmentTest, OwnRunFirstAccruesAfterAMinuteThenEverySecond) {
  Boot();
  SetRow(PropertyType::JoystickArcade, 5, 4);
  Build();
  DonePropertyHandler& d = Dph();
  d.gameObject().AddComponent<EnergyProvider>();  // fuelled: no ceiling
  // The establishment's own run alone: its work cycle's brick runs would accrue too.
  d.gameObject().GetComponent<EstablishmentCustomerHandler>()->StopAllCoroutines();
  RunFor(59.9);
  EXPECT_EQ(d.cashProduced, 0);
  RunFor(0.2);
  EXPECT_NEAR(d.cashProduced, 0.35f, 1e-4f);
  RunFor(10);
  EXPECT_NEAR(d.cashProduced, 11 * 0.35f, 1e-3f);
}

// A step is profit x (visitors + 0.2 x level) / 60. Level 1 gives 5 x 4.2 / 60 = 0.35, and level 2
// gives 5 x 4.4 / 60 until the visitors are refreshed as well.
TEST_F(EstablishmentTest, RateFollowsProfitVisitorsAndLevel) {
  Boot();
  SetRow(PropertyType::JoystickArcade, 5, 4);
  Build();
  DonePropertyHandler& d = Dph();
  d.gameObject().AddComponent<EnergyProvider>();
  Run(d);
  EXPECT_NEAR(d.cashProduced, 5 * 4.2f / 60, 1e-5f);

  // An upgrade enters through 0.2 x level at once...
  gm().maxUpgradeLevelNow = 10;
  // Reaches level 2, which the raised cap allows. Clearing the takings afterwards leaves exactly
  // one step to measure.
  d.PropertyUpgradeCalled();
  d.cashProduced = 0;
  Run(d);
  EXPECT_NEAR(d.cashProduced, 5 * 4.4f / 60, 1e-5f);

  // ...and through the visitors at the next activation.
  d.gameObject().SetActive(false);
  // Activation recomputes the visitors as the row's figure plus level - 1, here 4 + 1 = 5, so the
  // step becomes 5 x 5.4 / 60 = 0.45.
  d.gameObject().SetActive(true);
  d.cashProduced = 0;
  Run(d);
  EXPECT_EQ(d.visitorPerMinute, 5);
  EXPECT_NEAR(d.cashProduced, 5 * 5.4f / 60, 1e-5f);
}

TEST_F(EstablishmentTest, WithoutFuelTakingsStopAtTheirCeiling) {
  Boot();
  SetRow(PropertyType::JoystickArcade, 5, 4);
  // An establishment without a tank.
  engine().Destroy(*Object(kRide)->GetComponent<EnergyProvider>());
  Build();
  DonePropertyHandler& d = Dph();
  // Just under the ceiling of 25. The ceiling is tested before a step is added, so this run still
  // ends at 25.25 and the three after it add nothing.
  d.cashProduced = 24.9f;
  Run(d);
  EXPECT_NEAR(d.cashProduced, 24.9f + 0.35f, 1e-4f) << "the step that crosses 25 is kept";
  for (int i = 0; i < 3; ++i) Run(d);
  EXPECT_NEAR(d.cashProduced, 24.9f + 0.35f, 1e-4f);
}

TEST_F(EstablishmentTest, BrickCountGoesByTwentiesHalvesToEven) {
  // The count is takings / 20, rounded with halves to even and never below one: 30 gives 1.5 and
  // so 2, 50 gives 2.5 and also 2, 70 gives 3.5 and so 4, while 0.5 is lifted from 0 to 1.
  const std::pair<float, int> cases[] = {{0.5f, 1}, {20, 1}, {21, 1}, {30, 2},
                                         {50, 2},   {70, 4}, {90, 4}, {110, 6}};
  for (auto [takings, bricks] : cases)
    EXPECT_EQ(DonePropertyHandler::BrickCount(takings), bricks) << takings;
}

TEST_F(EstablishmentTest, BrickRunLaysBricksHalfASecondApartAndOpensThePile) {
  Boot();
  Build();
  RunFor(0.5);
  DonePropertyHandler& d = Dph();
  CollectionAreaScript& pile = *d.Pile();
  d.cashProduced = 70;  // four bricks
  d.StartCoroutine(d.ProducingCashCoroutine(false, true, 0));
  Frame();
  EXPECT_TRUE(d.collectionAreaCollider->enabled());
  // The area opens at the start of the run, half a second before the first brick, so a collection
  // need not wait for the pile to grow.
  EXPECT_EQ(pile.GetActiveObjectsCount(), 0);
  RunFor(0.5);
  EXPECT_EQ(pile.GetActiveObjectsCount(), 1);
  RunFor(1.5);
  // Counting the pile also refreshes its glow, so the count has to come before the glow is
  // checked.
  EXPECT_EQ(pile.GetActiveObjectsCount(), 4);
  EXPECT_TRUE(pile.glowParticles->activeSelf());
  RunFor(2);
  EXPECT_EQ(pile.GetActiveObjectsCount(), 4) << "the run ended; the own run lays none";

  // The player is collecting: a run deposits nothing.
  d.stopGeneCash = true;
  d.StartCoroutine(d.ProducingCashCoroutine(false, true, 0));
  RunFor(3);
  EXPECT_EQ(pile.GetActiveObjectsCount(), 4);
}

// A full pile takes no more bricks, but its area opens: a pile left full and shut (by a collection
// inside the three seconds after a flight) would keep its takings for good.
TEST_F(EstablishmentTest, FullPileTakesNoBricksButOpensForItsTakings) {
  Boot();
  Build();
  RunFor(0.5);
  DonePropertyHandler& d = Dph();
  CollectionAreaScript& pile = *d.Pile();
  // The 500 set below would ask for 25 bricks, so a full pile has to turn them away.
  ASSERT_GE(pile.cashObjectsFromPile.size(), 20u);
  for (auto& slot : pile.cashObjectsFromPile) slot->SetActive(true);
  // Takings of 500 are far over the unfuelled ceiling of 25; without an energy provider they could
  // not grow and the last check would fail.
  d.gameObject().AddComponent<EnergyProvider>();
  d.cashProduced = 500;
  d.StartCoroutine(d.ProducingCashCoroutine(false, true, 0));
  RunFor(2);
  EXPECT_TRUE(d.collectionAreaCollider->enabled());
  EXPECT_EQ(pile.GetActiveObjectsCount(), static_cast<int>(pile.cashObjectsFromPile.size()));
  EXPECT_GT(d.cashProduced, 500) << "fuelled takings keep growing for the next collection";
}

TEST_F(EstablishmentTest, UpgradesCountOncePerParkLevelAndStopAtTheCap) {
  Boot();
  // Gives the analytics reporter time to start, as the upgrade events are checked below.
  RunFor(3);
  Build();
  DonePropertyHandler& d = Dph();
  gm().maxUpgradeLevelNow = 10;
  // The upgrade task is added by hand so that there is one for the first upgrade to remove.
  gm().notificationsTaskList.push_back({2, kRide, 1, false});
  auto upgradeTasks = [&] {
    const auto& tasks = gm().notificationsTaskList;
    return std::count_if(tasks.begin(), tasks.end(),
                         [](const Notifications& n) { return n.id == 2 && n.data == kRide; });
  };
  // Read after Build(), so the 5 points for the activation are not counted as part of the upgrade.
  const int satisfaction = gm().satisfactionLevel;

  d.PropertyUpgradeCalled();
  d.PropertyUpgradeCalled();
  EXPECT_EQ(d.currentPropertyLevel, 3);
  EXPECT_EQ(prefs().GetInt("Joystick ArcadeupgradationLevel"), 3);
  // Two upgrades in one park level leave a single entry, stored under the "Machine" key and not
  // the plain name. Satisfaction and analytics follow the same rule: 3 points once, and an event
  // for level 2 but none for level 3.
  EXPECT_EQ(gm().currentLevelUpgradedRides, std::vector<std::string>{"Joystick ArcadeMachine"});
  EXPECT_EQ(upgradeTasks(), 0);
  EXPECT_EQ(gm().satisfactionLevel, satisfaction + 3);
  auto events = Analytics();
  EXPECT_EQ(std::count(events.begin(), events.end(), "1_Upgrade_2"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "1_Upgrade_3"), 0);

  // Twelve more calls from level 3 would reach 15; the cap of 10 holds both the live level and the
  // saved one.
  for (int i = 0; i < 12; ++i) d.PropertyUpgradeCalled();
  EXPECT_EQ(d.currentPropertyLevel, 10);
  EXPECT_EQ(prefs().GetInt("Joystick ArcadeupgradationLevel"), 10);
}

TEST_F(EstablishmentTest, LevelIsRestoredAtTheNextStart) {
  Boot([](engine::Engine& e) {
    e.prefs().SetInt(kSite, 1);
    e.prefs().SetInt("Joystick ArcadeupgradationLevel", 4);
  });
  RunPastUnlock();
  DonePropertyHandler& d = Dph();
  EXPECT_EQ(d.currentPropertyLevel, 4);
  const auto& row = gm().upgradationDataObject->Row(PropertyType::JoystickArcade);
  // Level 4 adds three visitors to the row's figure, because level 1 adds none.
  EXPECT_EQ(d.visitorPerMinute, row.visitorsPerMinute + 3);
  EXPECT_EQ(d.currentUpgradeCost, static_cast<float>(row.profitPerVisitor * 14));
}

// The returning player's bonus: one amount of a minute's takings, once, for any absence over
// 300 s; the time away is measured between the stored quit time and the new start.
TEST_F(EstablishmentTest, ReturningPlayerBonusNeedsMoreThanFiveMinutesAway) {
  const struct {
    double away;
    bool bonus;
  } cases[] = {{200, false}, {301, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    Boot([](engine::Engine& e) { e.prefs().SetInt(kSite, 1); });
    RunFor(1);
    EXPECT_EQ(Dph().cashProduced, 0) << "no bonus on the first start";
    // The clock is moved inside the restart, after the quit time is stored and before the new
    // start reads it.
    Restart([&](engine::Engine&) { wallClock_.Advance(c.away); });
    RunPastUnlock();
    EXPECT_EQ(prefs().GetInt("Joystick ArcadeMachine"), 2);
    DonePropertyHandler& d = Dph();
    // The 0.2 is the level's share at level 1, as in the rate test.
    const float perMinute = d.profitPerVisitor * (d.visitorPerMinute + 0.2f);
    RunFor(1.05);
    // The bonus is the takings of as many minutes as a full tank lasts.
    const auto* tank = Object(kRide)->GetComponent<EnergyProvider>();
    const float tankMinutes = d.fuelCapacity / tank->currentConsumptionPerMinute;
    // A bonus run is followed by an ordinary step within the 1.05 s, hence the extra sixtieth.
    // Without a bonus the first step is still a minute off, so nothing is expected.
    const float expected = c.bonus ? perMinute * tankMinutes + perMinute / 60 : 0;
    EXPECT_NEAR(d.cashProduced, expected, 1e-3f);
    if (c.bonus) {
      RunFor(0.6);  // bricks follow at once
      EXPECT_GE(d.Pile()->GetActiveObjectsCount(), 1);
    }
    // Each case needs empty preferences and a fresh engine. The closing SetUp() also leaves
    // something for the framework's own TearDown() after the last case.
    TearDown();
    SetUp();
  }
}

TEST_F(EstablishmentTest, UnreadableQuitTimeGivesNoBonusAndIsLogged) {
  std::vector<std::string> lines;
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) {
    if (m.find("quit time") != std::string_view::npos) lines.emplace_back(m);
  });
  Boot([](engine::Engine& e) {
    e.prefs().SetInt(kSite, 1);
    // A value of 2 stands for an earlier start; on a first start there would be no bonus whatever
    // the stored time said.
    e.prefs().SetInt("Joystick ArcadeMachine", 2);
    e.prefs().SetString("Joystick ArcadeTime", "Tuesday, 4 pm");
  });
  RunFor(2);
  // The sink holds a reference to the local `lines`, so it must be gone before the test returns.
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(Dph().cashProduced, 0);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(EstablishmentTest, QuitTimeTextRoundTripsAndRefusesOtherForms) {
  // 1,800,000,000 s after the epoch is 08:00:00 UTC on that day, and the extra 123 s give
  // 08:02:03.
  const engine::WallTime t{std::chrono::seconds{1'800'000'123}};
  EXPECT_EQ(FormatQuitTime(t), "2027-01-15 08:02:03");
  EXPECT_EQ(ParseQuitTime(FormatQuitTime(t)), t);
  // Only the exact form is read: a T separator, a date that does not exist, hour 24, a one-digit
  // month and a trailing space are each refused.
  for (const char* bad : {"", "2027-01-15T08:02:03", "2027-02-30 08:02:03", "2027-01-15 24:00:00",
                          "2027-1-15 08:02:03", "2027-01-15 08:02:03 "})
    EXPECT_FALSE(ParseQuitTime(bad)) << bad;
}

TEST_F(EstablishmentTest, NewEstablishmentShowsAnInterstitialWhenTheCountdownIsLow) {
  Boot();
  RunFor(0.5);
  gm().timeRemaining = 50;
  Build();
  // The interstitial waits about two seconds after the build, so at 1.9 s the countdown is still
  // simply running down.
  RunFor(1.9);
  EXPECT_LT(gm().timeRemaining, 50);
  RunFor(0.2);
  // Showing it adds 60 s: 50 - 2.1 + 60 = 107.9.
  EXPECT_NEAR(gm().timeRemaining, 50 - 2.1 + 60, 0.05) << "the countdown was pushed back";

  // With 120 s left the second new establishment shows nothing, and the countdown only loses the
  // time that passed.
  gm().timeRemaining = 120;
  Object("Round Rockets Site")->GetComponent<PropertyBase>()->buildCost = 0;
  Object("Round Rockets Site")->GetComponent<PropertyBase>()->CheckBuildStatus();
  RunFor(2.2);
  EXPECT_NEAR(gm().timeRemaining, 120 - 2.2, 0.05);
}

TEST_F(EstablishmentTest, CameraZoomsOnlyOnceThePlayerHasStoodOnASite) {
  // Played with the male avatar, whose detector the camera rule has to read.
  Boot([](engine::Engine& e) { e.prefs().SetInt("Round Rockets Site", 1); });
  gm().selectCh = 1;
  auto* cam = ReferenceManager::Instance()->playerCam->GetComponent<engine::Camera>();
  const float fov = cam->fieldOfView;
  RunFor(3);
  EXPECT_NEAR(cam->fieldOfView, fov, 1e-3f) << "a restored establishment leaves the camera";

  ObjectsDetector* detector = ObjectsDetector::Instance();
  ASSERT_NE(detector, nullptr);
  ASSERT_TRUE(detector->gameObject().IsChildOf(*ReferenceManager::Instance()->malePlayer) ||
              &detector->gameObject() == ReferenceManager::Instance()->malePlayer.get());
  // Clearing this flag stands in for the player having stepped on a site; the restored
  // establishment above was activated while it was still set.
  detector->dontLerpCameraOnGameStart = false;
  Build();
  float widest = fov;
  // The widest view over 90 frames is kept, so the check does not depend on the frame at which the
  // zoom peaks.
  for (int i = 0; i < 90; ++i) {
    Frame();
    widest = std::max(widest, cam->fieldOfView);
  }
  EXPECT_GT(widest, 69);
}
