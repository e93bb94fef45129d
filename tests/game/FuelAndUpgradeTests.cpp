// Fuel tanks, the upgrade pad and the fuel and upgrade menu on the real Game scene: the burn and
// the empty state, the gradual refill from the pad, the video offer when just short of cash, the
// upgrade and its count in the rides-upgrade file, the top level, and the file's recovery.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillorAdManage.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/RidesUpgradeManager.h"
#include "game/building/UpgradationAreaScript.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/persistence/JsonHelper.h"
#include "game/energy/EnergyProvider.h"
#include "game/ui/FadeCheck.h"
#include "game/ui/ObjectFade.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

namespace {

// These names find the scene objects and also begin the preference keys and the names of related
// objects, such as "Joystick Arcade Site" or "Joystick ArcadeupgradationLevel", so the spelling
// must match the scene exactly.
constexpr const char* kRide = "Joystick Arcade";
constexpr const char* kStand = "Popcorn Stand";
// One record for each park level from 0 to 5, in that order. The text is compared byte for byte,
// so spacing and member order count.
constexpr const char* kFileDefaults =
    R"({"Items":[{"currentUpgrade":0,"maxUpgrade":0},{"currentUpgrade":0,"maxUpgrade":2},)"
    R"({"currentUpgrade":0,"maxUpgrade":2},{"currentUpgrade":0,"maxUpgrade":4},)"
    R"({"currentUpgrade":0,"maxUpgrade":6},{"currentUpgrade":0,"maxUpgrade":0}]})";

// Handed to BootWith so that it takes effect before the first video is requested; switched off
// later, it would not take back one already loaded.
void NoRewardedVideos(engine::Engine& e) {
  e.GetSystem<engine::PlatformServices>().simulatedAds()->settings().loadsSucceed = false;
}

}  // namespace

// The helpers look up managers and components by instance or name on each call, because several
// tests start the game more than once and a kept reference would belong to a game that has ended.
class FuelTest : public GameFixture {
 protected:
  // The park with `built` establishments standing (their sites stored as paid), past start-up.
  void BootWith(std::initializer_list<const char*> built,
                const std::function<void(engine::Engine&)>& more = {}) {
    Boot([&](engine::Engine& e) {
      // A stored 1 under the site's name marks it as paid, so the establishment stands from the
      // start without anyone paying. The extra settings run after this and can override it.
      for (const char* name : built) e.prefs().SetInt(std::string(name) + " Site", 1);
      if (more) more(e);
    });
    RunFor(3.2);  // the avatar is out, the rewarded video loaded
  }
  GameManager& gm() { return *GameManager::Instance(); }
  UIManager& ui() { return *UIManager::Instance(); }
  EnergyProvider& Tank(const char* name = kRide) {
    return *Object(name)->GetComponent<EnergyProvider>();
  }
  DonePropertyHandler& Dph(const char* name = kRide) {
    return *Object(name)->GetComponent<DonePropertyHandler>();
  }
  EstablishmentCustomerHandler& Cycle(const char* name = kRide) {
    return *Object(name)->GetComponent<EstablishmentCustomerHandler>();
  }
  UpgradationAreaScript& Pad(const char* name = kRide) {
    return *Object(name)->GetComponent<UpgradationAreaScript>();
  }
  // The fuel level lives in the preferences, not in a field of the tank. Reading or writing the
  // key is therefore enough, and the next tick works from the new value.
  float Fuel(const char* name = kRide) {
    return prefs().GetFloat(std::string(name) + "currentFuel");
  }
  void SetFuel(float f, const char* name = kRide) {
    prefs().SetFloat(std::string(name) + "currentFuel", f);
  }
  void SetCash(float c) { EconomyManager::Instance()->UpdateEconomyValues(c); }
  float Cash() { return EconomyManager::Instance()->currentMoney; }
  // The avatar walks onto the establishment's pad: its detector opens the menu.
  void StepOnPad(const char* name = kRide) {
    // The avatar is moved there at once instead of walking; the short run after it gives the
    // detector frames in which to notice the pad.
    engine::GameObject& avatar = *ReferenceManager::Instance()->player;
    avatar.transform().SetPosition(Object(std::string(name) + " Upgrade Pad")->transform().position());
    RunFor(0.1);
  }
  // Runs until the tank has just run empty (bounded).
  void RunDry(const char* name = kRide) {
    // A little fuel is left on purpose: the next tick burns past zero and applies the effects of
    // running dry itself. The ASSERT below leaves only this helper, so the calling test goes on
    // after a failure.
    SetFuel(0.001f, name);
    ASSERT_TRUE(RunUntil(200, [&] { return Cycle(name).outOfFuel; }));
  }
  // An unset reference counts as not shown. The check covers the parents too, so a button inside a
  // closed panel is reported as hidden.
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
  std::vector<std::string> Analytics() { return services().localAnalytics()->events(); }
  int Count(const std::string& event) {
    auto all = Analytics();
    return static_cast<int>(std::count(all.begin(), all.end(), event));
  }
  // Both the id and the ride name must match, so other tasks and the fuel tasks of other rides are
  // left out.
  int FuelTasks(const std::string& rideName) {
    int n = 0;
    for (const auto& t : gm().notificationsTaskList) n += t.id == 3 && t.data == rideName;
    return n;
  }
  // A file that cannot be opened gives an empty string, so a missing file and an empty one look
  // the same here.
  std::string FileText(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(FuelTest, ANewEstablishmentStartsFullAndBurnsItsFactorEverySecond) {
  BootWith({kRide});
  EnergyProvider& tank = Tank();
  EXPECT_EQ(tank.fuelCapacity, Dph().fuelCapacity);
  EXPECT_GT(tank.stage1Factor, 0) << "the burn comes from economy/fuel.json";
  // After 3.2 s at least one tick has burned fuel but fewer than four have, each taking a sixtieth
  // of the factor.
  EXPECT_LT(Fuel(), tank.fuelCapacity);
  EXPECT_GT(Fuel(), tank.fuelCapacity - 4 * tank.stage1Factor / 60);

  // Factor 6 at level 3: 0.1 a tick, a tank of 30 lasts 300 ticks.
  Dph().currentPropertyLevel = 3;
  tank.stage1Factor = 6;
  SetFuel(30);
  tank.FuelTick();
  EXPECT_NEAR(Fuel(), 29.9f, 1e-4f);
  EXPECT_NEAR(tank.fuelEndTimeInSeconds, 299, 1e-2f);
  RunFor(2);
  EXPECT_NEAR(Fuel(), 29.7f, 1e-4f) << "one tick a second";

  // Reaching level 5 switches to the second factor at the next tick.
  tank.stage2Factor = 12;
  // Only the level is changed here; the tick itself has to pick the second factor, 12 / 60 = 0.2.
  Dph().currentPropertyLevel = 5;
  const float before = Fuel();
  tank.FuelTick();
  EXPECT_NEAR(before - Fuel(), 0.2f, 1e-4f);
}

TEST_F(FuelTest, TheBurnGoesByLevelAndTheTopLevelStillBurns) {
  BootWith({});
  EnergyProvider& tank = Tank();
  tank.stage1Factor = 1;
  tank.stage2Factor = 2;
  // The cases sit on both sides of the switch: levels 0 to 4 use the first factor, 5 to 10 the
  // second, with both ends of the range included.
  const std::pair<int, float> cases[] = {{0, 1}, {1, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 2}};
  for (auto [level, burn] : cases) {
    // Cleared before each case, so a level that set no factor would show as 0 instead of passing
    // on the value of the case before.
    tank.currentConsumptionPerMinute = 0;
    tank.CalculateFuelFactor(level);
    EXPECT_EQ(tank.currentConsumptionPerMinute, burn) << "level " << level;
  }
  // 7 is neither of the two factors, so finding it unchanged proves that level 11 wrote nothing.
  tank.currentConsumptionPerMinute = 7;
  tank.CalculateFuelFactor(11);
  EXPECT_EQ(tank.currentConsumptionPerMinute, 7) << "outside 0 to 10 the burn stays";
}

TEST_F(FuelTest, AnEmptyTankStopsBlackensWarnsAndCostsSatisfactionOnce) {
  BootWith({kRide});
  EnergyProvider& tank = Tank();
  DonePropertyHandler& d = Dph();
  // Taken while the tank still has fuel, because running dry swaps this material for the black
  // one.
  auto ownMaterial = tank.rideMeshes.at(0)->sharedMaterial();
  const int satisfaction = gm().satisfactionLevel;
  d.cashProduced = 0;

  RunDry();
  EXPECT_EQ(Fuel(), 0) << "an overshoot is stored as 0";
  EXPECT_TRUE(tank.ShowsBlack());
  for (auto& mesh : tank.rideMeshes)
    EXPECT_EQ(mesh->sharedMaterial(), ReferenceManager::Instance()->BlackMatForRides);
  ASSERT_TRUE(tank.exclamationCanvas);
  EXPECT_TRUE(tank.exclamationCanvas->activeInHierarchy());
  auto* label = Object("Joystick Arcade Fuel Warning Text")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text(), "OUT OF FUEL");
  EXPECT_TRUE(label->gameObject().activeInHierarchy());

  // Several ticks pass on the empty tank in this time. The penalty, the task and the notification
  // must still stand at one emptying's worth.
  RunFor(5);
  EXPECT_EQ(gm().satisfactionLevel, satisfaction - 5) << "taken once per emptying";
  EXPECT_EQ(FuelTasks(Cycle().rideName), 1);
  EXPECT_EQ(gm().outOfFuelNotifications.size(), 1u);
  EXPECT_EQ(d.cashProduced, 0) << "no new takings while empty";
  EXPECT_EQ(Cycle().FuelSecondsLeft(), 0);

  // Already black: not coloured again, so the refill still finds the own materials.
  tank.FuelTick();
  SetFuel(Tank().fuelCapacity);
  // Started without the menu or any cash. The tank was set full just before, so the refill has
  // nothing to add and its end effects come within the next frame.
  tank.StartCoroutine(tank.FillFuelSlowly());
  Frame();
  EXPECT_EQ(tank.rideMeshes.at(0)->sharedMaterial(), ownMaterial);
}

// A ride hiding the avatar is see-through through copies of its materials; the tank keeps the
// materials it had when it ran dry, so a refill gave a faded copy back after the view had cleared.
TEST_F(FuelTest, ARefillGivesBackMaterialsInTheFadeStateTheRideIsInNow) {
  BootWith({kRide});
  EnergyProvider& tank = Tank();
  auto* fader = Object(kRide)->GetComponentInChildren<ObjectFade>(true);
  ASSERT_NE(fader, nullptr);
  FadeCheck& view = *ReferenceManager::Instance()->player->GetComponent<FadeCheck>();
  view.SetEnabled(false);  // the test says what the camera ray meets
  // Sets what the camera ray is said to have met, then lets one frame pass so that the fade
  // follows it.
  auto hides = [&](bool hit) {
    view.objectHit = hit ? &fader->gameObject() : nullptr;
    Frame();
  };
  // Either sign is enough: a material at full alpha that stayed in the transparent queue has not
  // been given back its opaque state.
  auto seeThrough = [](const engine::MeshRenderer& mesh) {
    const auto m = mesh.sharedMaterial();
    return m->color().a < 1 || m->renderQueue() >= engine::Material::kTransparentQueue;
  };
  // The tank is filled first so that the refill ends within the one frame. A longer one would let
  // ticks and fades run between the steps of a case.
  auto refill = [&] {
    SetFuel(tank.fuelCapacity);
    tank.StartCoroutine(tank.FillFuelSlowly());
    Frame();
    ASSERT_FALSE(tank.ShowsBlack());
  };
  // The fade at emptying and the fade at refill are varied apart, since the materials are kept at
  // the first moment and given back at the second.
  const struct {
    const char* why;
    bool hiddenWhenDry, hiddenAtRefill;
  } cases[] = {
      {"faded when it ran dry, clear at the refill", true, false},
      {"clear when it ran dry, faded at the refill", false, true},
      {"faded throughout", true, true},
  };
  for (const auto& c : cases) {
    // The fade is set before the tank runs dry and changed only while the ride is black, so the
    // kept materials can be out of step with the view when they come back.
    hides(c.hiddenWhenDry);
    RunDry();
    hides(c.hiddenAtRefill);
    refill();
    for (auto& mesh : tank.rideMeshes)
      EXPECT_EQ(seeThrough(*mesh), c.hiddenAtRefill) << c.why << ": " << mesh->gameObject().name();
    // Clearing the view shows that no faded copy was kept as the ride's own material, and it
    // leaves the next case an unfaded ride.
    hides(false);
    for (auto& mesh : tank.rideMeshes)
      EXPECT_FALSE(seeThrough(*mesh)) << c.why << ", view clear: " << mesh->gameObject().name();
  }
}

TEST_F(FuelTest, TheUtilityEstablishmentsShowABill) {
  BootWith({});
  // Switched on directly instead of through a stored site, so its site stays unpaid in the
  // preferences.
  Object(kStand)->SetActive(true);  // built, as a later park level would have it
  RunFor(0.1);
  RunDry(kStand);
  auto* label = Object("Popcorn Stand Fuel Warning Text")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text(), "BILL UNPAID");
  SetCash(5000);
  StepOnPad(kStand);
  EXPECT_EQ(ui().fuelText->text(), "UTILITY");
  EXPECT_EQ(ui().fuelText2->text(), "Pay Bill");
  EXPECT_TRUE(Shown(ui().utilityObject));
  EXPECT_FALSE(Shown(ui().fuelFillerObject));
  EXPECT_TRUE(Shown(ui().unpaidObject));
  ui().refillBtn->Click();
  // The paid image belongs to the end of the refill, not to the press, so the checks wait until
  // the tank has stopped refilling.
  ASSERT_TRUE(RunUntil(300, [&] { return !Tank(kStand).refilling(); }));
  EXPECT_TRUE(Shown(ui().paidImg));
  EXPECT_FALSE(Shown(ui().unpaidObject));
  ui().closeBtn->Click();
  EXPECT_FALSE(Shown(ui().paidImg));
}

TEST_F(FuelTest, ARefillFromThePadFillsGraduallyAndTheRideRunsAgain) {
  BootWith({kRide});
  EnergyProvider& tank = Tank();
  RunDry();
  RunFor(1);
  // Read a second after the tank ran dry, when the penalty is already in, so that the 5 points
  // given back can be measured on their own.
  const int emptied = gm().satisfactionLevel;
  // The refill of a tank of 10 from empty with 2000: at 60 frames a second, 35 steps; the 35th
  // (about 58.3) fills the last 0.08 and is charged in full.
  tank.fuelCapacity = 10;
  SetCash(2000);
  StepOnPad();
  ASSERT_TRUE(tank.upgradeMenuOpen);
  EXPECT_TRUE(Shown(ui().fuelAndUpgradePanel));
  EXPECT_TRUE(Shown(ui().fuelMenu)) << "below 40 % the fuel tab";
  EXPECT_EQ(ui().refillPercentage->text(), "0%");
  EXPECT_EQ(ui().refillfuelTextOnButton->text(), "1000.00");
  EXPECT_TRUE(Shown(ui().refillBtn));
  EXPECT_FALSE(Shown(ui().refill_RV_Btn));

  ASSERT_TRUE(ui().refillBtn->Click());
  EXPECT_FALSE(ui().refillBtn->interactable);
  // About 12 of the 35 steps, so the tank is caught partly filled.
  RunFor(0.2);
  EXPECT_GT(Fuel(), 0);
  EXPECT_LT(Fuel(), 10) << "gradually";
  EXPECT_TRUE(Cycle().outOfFuel) << "the tick does not burn nor restart meanwhile";
  ui().closeBtn->Click();  // closing does not stop the refill
  ASSERT_TRUE(RunUntil(120, [&] { return !tank.refilling(); }));
  EXPECT_FLOAT_EQ(Fuel(), 10);
  EXPECT_NEAR(Cash(), 950, 0.5f);
  EXPECT_FALSE(tank.ShowsBlack());
  EXPECT_EQ(gm().satisfactionLevel, emptied + 5);
  EXPECT_EQ(FuelTasks(Cycle().rideName), 0);
  EXPECT_TRUE(gm().outOfFuelNotifications.empty());
  EXPECT_EQ(Count("1_FuelUp"), 1);

  // The refill does not restart the ride. The next tick finds fuel and clears outOfFuel, hence the
  // wait of up to 60 frames; the warning goes a frame later.
  ASSERT_TRUE(RunUntil(60, [&] { return !Cycle().outOfFuel; })) << "runs again within a second";
  Frame();
  EXPECT_FALSE(tank.exclamationCanvas->activeInHierarchy());
  EXPECT_LT(Fuel(), 10) << "and burns again";
}

TEST_F(FuelTest, MenuTabAndPriceFollowTheTank) {
  BootWith({kRide});
  EnergyProvider& tank = Tank();
  tank.fuelCapacity = 10;
  // Prices are 100 for each unit missing from 10: (10 - 3.9) x 100 = 610. At 39 % the menu opens
  // on the fuel tab, at 50 % on the upgrade tab.
  const struct {
    float fuel;
    const char* tab;
    const char* price;
    const char* percent;
  } cases[] = {{5, "upgrade", "500.00", "50%"}, {3.9f, "fuel", "610.00", "39%"}, {10, "upgrade", "0", "100%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fuel);
    tank.isFuelResseting = true;  // holds the burn so the price reads exactly
    SetFuel(c.fuel);
    Pad().UpgradeAndEnergyMenuCall();
    EXPECT_EQ(Shown(ui().fuelMenu) ? "fuel" : "upgrade", std::string(c.tab));
    EXPECT_EQ(ui().refillfuelTextOnButton->text(), c.price);
    EXPECT_EQ(ui().refillPercentage->text(), c.percent);
  }
  // A full tank: the refill ends at once, its end effects still applied.
  tank.isFuelResseting = false;
  SetCash(100);
  ui().fuelInactive->GetComponent<engine::Button>()->Click();  // the fuel tab
  ASSERT_TRUE(ui().refillBtn->Click());
  Frame();
  EXPECT_FALSE(tank.refilling());
  // Nothing was missing, so nothing is charged, yet the event is still counted as for an ordinary
  // refill.
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(Count("1_FuelUp"), 1);
}

TEST_F(FuelTest, JustShortOfCashWithAVideoLoadedOffersTheVideo) {
  // The pairs with 100 in cash differ only in whether a video is loaded, which shows that it
  // decides the offer. The last case shows that having no cash at all does not prevent it.
  const struct {
    bool videoLoaded;
    float cash;
    bool offersVideo;
  } cases[] = {{true, 100, true}, {false, 100, false}, {true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.videoLoaded << " " << c.cash);
    if (c.videoLoaded)
      BootWith({kRide});
    else
      BootWith({kRide}, NoRewardedVideos);
    RunDry();  // a full refill costs 400, below the video's 500 + 100
    SetCash(c.cash);
    StepOnPad();
    EXPECT_EQ(Shown(ui().refill_RV_Btn), c.offersVideo);
    // The two buttons take each other's place, so exactly one of them is shown.
    EXPECT_EQ(Shown(ui().refillBtn), !c.offersVideo);
    if (c.offersVideo) {
      ui().refill_RV_Btn->Click();
      EXPECT_FALSE(Shown(ui().fuelAndUpgradePanel));
      EXPECT_EQ(prefs().GetInt("RewardTypePref"), 2) << "the video's reward is cash";
    } else {
      // The player buys what the cash allows; the tank stays partly filled.
      ui().refillBtn->Click();
      ASSERT_TRUE(RunUntil(120, [&] { return !Tank().refilling(); }));
      // At 100 a unit, the 100 in cash buys about one unit: the refill stops when the money runs
      // out, and the fuel it bought stays in the tank.
      EXPECT_EQ(Cash(), 0);
      EXPECT_GT(Fuel(), 0.5f);
      EXPECT_LT(Fuel(), 1.5f);
    }
    // Called by hand so that each case starts with fresh preferences and a new game. The last
    // SetUp leaves a valid fixture for the TearDown that the framework runs after the test.
    TearDown();
    SetUp();
  }
}

TEST_F(FuelTest, NoCashAtAllOpensTheOutOfCashPanel) {
  // With a video loaded the menu would offer that in place of the refill button, and the press
  // below could not be made.
  BootWith({kRide}, NoRewardedVideos);
  RunDry();
  SetCash(0);
  StepOnPad();
  ASSERT_TRUE(Shown(ui().refillBtn));
  ui().refillBtn->Click();
  EXPECT_TRUE(Shown(ui().outOfCash));
  EXPECT_FALSE(Shown(ui().fuelAndUpgradePanel));
  EXPECT_EQ(Count("RV_OutOfCash_Seen"), 1);
  // The panel is hidden by the press itself, but the tank's upgradeMenuOpen is only seen cleared
  // after a frame.
  Frame();
  EXPECT_FALSE(Tank().upgradeMenuOpen);
  EXPECT_EQ(Fuel(), 0);
}

TEST_F(FuelTest, AnUpgradeChargesRaisesRefreshesAndCounts) {
  BootWith({kRide});
  DonePropertyHandler& d = Dph();
  SetCash(1000);
  StepOnPad();
  RunFor(0.1);
  // The price is the profit per visitor times 10 plus the level: 11 at level 1 and 12 at level 2.
  // It is worked out before the press, which raises the level, and the button shows only its whole
  // part.
  const float price = d.profitPerVisitor * 11;
  EXPECT_EQ(ui().upgradeTextOnButton->text(), std::to_string(static_cast<int>(price)));
  EXPECT_EQ(ui().upgradeToLevel->text(), "Upgrade to Lv.2");
  // Takings per minute at level 1, where each level adds 0.2 visitors. Kept from before the press
  // to compare with the same sum at level 2.
  const float takingsRate = d.profitPerVisitor * (d.visitorPerMinute + 0.2f * 1);
  ASSERT_TRUE(ui().upgradeBtn->Click());
  EXPECT_EQ(d.currentPropertyLevel, 2);
  EXPECT_EQ(prefs().GetInt("Joystick ArcadeupgradationLevel"), 2);
  EXPECT_NEAR(Cash(), 1000 - price, 1e-3f);
  EXPECT_EQ(ui().levelNo->text(), "LEVEL 2");
  EXPECT_EQ(ui().peepsText->text(), "Peeps: +2");
  EXPECT_EQ(ui().upgradeToLevel->text(), "Upgrade to Lv.3");
  EXPECT_TRUE(Tank().panelOpenAtUpgradeBtnClick);
  // The level texts change with the press, but the price on the button is only checked after a
  // frame.
  Frame();
  EXPECT_EQ(ui().upgradeTextOnButton->text(), std::to_string(static_cast<int>(d.profitPerVisitor * 12)));
  EXPECT_GT(d.profitPerVisitor * (d.visitorPerMinute + 0.2f * 2), takingsRate) << "earns more";

  // Counted once for the park level in the rides-upgrade file.
  EXPECT_EQ(RidesUpgradeManager::Instance()->ridesUpgradee.at(0).currentUpgrade, 1);
  EXPECT_NE(FileText("RidesUpgradeJson").find(R"({"currentUpgrade":1,"maxUpgrade":0})"),
            std::string::npos);
  // A second upgrade of the same ride at the same park level raises the ride but not the count,
  // which stays at 1.
  ui().upgradeBtn->Click();
  EXPECT_EQ(d.currentPropertyLevel, 3);
  EXPECT_EQ(RidesUpgradeManager::Instance()->ridesUpgradee.at(0).currentUpgrade, 1);
}

TEST_F(FuelTest, ShortOfCashForAnUpgrade) {
  // With 40 in hand, a price of 55 is near enough for a video's cash to close the gap, while 700
  // is too far off and brings no offer even with a video loaded.
  const struct {
    bool videoLoaded;
    float price;
    bool offersVideo;
  } cases[] = {{true, 55, true}, {false, 55, false}, {true, 700, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.videoLoaded << " " << c.price);
    if (c.videoLoaded)
      BootWith({kRide});
    else
      BootWith({kRide}, NoRewardedVideos);
    SetCash(40);
    // The cost is set directly, so the cases do not depend on the ride's profit per visitor.
    Dph().currentUpgradeCost = c.price;
    Pad().UpgradeAndEnergyMenuCall();
    EXPECT_EQ(Shown(ui().upgrade_RV_Btn), c.offersVideo);
    // The event is tied to the offer being shown, not to a press, so opening the menu is enough to
    // count it.
    EXPECT_EQ(Count("RV_Upgrade_Seen"), c.offersVideo ? 1 : 0);
    if (!c.offersVideo) {
      ui().upgradeBtn->Click();
      EXPECT_TRUE(Shown(ui().outOfCash));
      EXPECT_EQ(Dph().currentPropertyLevel, 1);
      EXPECT_EQ(Cash(), 40) << "nothing charged";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(FuelTest, TheTopLevelCannotBeUpgradedAndStillBurns) {
  // The level is stored before the game starts, so the ride comes up at level 10 without nine paid
  // upgrades.
  BootWith({kRide}, [](engine::Engine& e) { e.prefs().SetInt("Joystick ArcadeupgradationLevel", 10); });
  SetCash(5000);
  StepOnPad();
  EXPECT_EQ(ui().levelNo->text(), "LEVEL 10");
  EXPECT_EQ(ui().peepsText->text(), "Peeps: +10");
  EXPECT_EQ(ui().safetyText->text(), "Safety: +10");
  EXPECT_EQ(ui().reliabilityText->text(), "Reliability: +10");
  EXPECT_EQ(ui().upgradeToLevel->text(), "Upgraded to maximum level");
  EXPECT_EQ(ui().upgradeToLevel->fontSize, 35);
  EXPECT_TRUE(Shown(ui().upgradeBtn));
  // The button stays visible but refuses the press: Click reports false, and the level does not
  // pass 10.
  EXPECT_FALSE(ui().upgradeBtn->Click());
  EXPECT_EQ(Dph().currentPropertyLevel, 10);
  EXPECT_EQ(Tank().currentConsumptionPerMinute, Tank().stage2Factor);
  EXPECT_GT(Tank().currentConsumptionPerMinute, 0);
}

TEST_F(FuelTest, TheFirstStartWritesTheDefaultUpgradeRecords) {
  BootWith({});
  // This mark tells later starts that the records were written once, so they read the file instead
  // of writing the defaults.
  EXPECT_EQ(prefs().GetInt("json"), 1);
  EXPECT_EQ(FileText("RidesUpgradeJson"), kFileDefaults);
  // Park level 1: record 1 counts.
  gm().gameLevel = 1;
  RidesUpgradeManager::Instance()->WriteDataInJsonFile();
  const auto& r = RidesUpgradeManager::Instance()->ridesUpgradee;
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1], (RidesUpgradeManager::RidesUpgrades{1, 2}));
  EXPECT_EQ(r[0], (RidesUpgradeManager::RidesUpgrades{0, 0}));
  EXPECT_NE(FileText("RidesUpgradeJson").find(R"({"currentUpgrade":1,"maxUpgrade":2})"),
            std::string::npos);
}

TEST_F(FuelTest, ALostOrDamagedUpgradeFileIsRebuiltKeepingWhatCanBeRead) {
  // In the fourth case the second record is unreadable, so the first keeps its 2 and the second
  // falls back to 0. In the last case both records are sound, but four of the six are absent,
  // which also counts as damage.
  const struct {
    const char* content;  // nullptr: no file
    int kept0, kept1;
  } cases[] = {
      {nullptr, 0, 0},
      {"", 0, 0},
      {"not json", 0, 0},
      {R"({"Items":[{"currentUpgrade":2,"maxUpgrade":0},{"currentUpgrade":"x"}]})", 2, 0},
      {R"({"Items":[{"currentUpgrade":1,"maxUpgrade":0},{"currentUpgrade":1,"maxUpgrade":2}]})", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "(missing)");
    int errors = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
      // Only errors that name this file are counted, so an unrelated message at start-up cannot
      // upset the count of one.
      errors += level == engine::LogLevel::Error && m.find("RidesUpgradeJson") != m.npos;
    });
    if (c.content) std::ofstream(dir_ / "RidesUpgradeJson") << c.content;
    // The mark says the file was written before. Without it the game would take this for a first
    // start and write the defaults over the prepared content.
    BootWith({}, [](engine::Engine& e) { e.prefs().SetInt("json", 1); });
    engine::Log::RemoveSink(sink);
    const auto& r = RidesUpgradeManager::Instance()->ridesUpgradee;
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].currentUpgrade, c.kept0);
    EXPECT_EQ(r[1].currentUpgrade, c.kept1);
    // No case supplies a fifth record, so its 6 can only have come from the defaults.
    EXPECT_EQ(r[4].maxUpgrade, 6);
    EXPECT_EQ(errors, 1) << "logged once";
    // Read back from disk: the repair has to reach the file as well as memory, or the next start
    // would meet the same damage again.
    auto written = JsonHelper::FromJson<RidesUpgradeManager::RidesUpgrades>(FileText("RidesUpgradeJson"));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, r) << "written again";
    TearDown();
    SetUp();
  }
}

TEST_F(FuelTest, ASecondUpgradeCounterDestroysItself) {
  BootWith({});
  RidesUpgradeManager* first = RidesUpgradeManager::Instance();
  engine::GameObject& extra = engine().CreateObject("Second Counter");
  extra.AddComponent<RidesUpgradeManager>();
  // The extra counter removes itself as the frame runs, so the lookup comes after it. The instance
  // must still be the first one, which holds the loaded records.
  Frame();
  EXPECT_EQ(Object("Second Counter"), nullptr);
  EXPECT_EQ(RidesUpgradeManager::Instance(), first);
}

TEST_F(FuelTest, OpeningAfterAnUpgradePressShowsNoInterstitialClosingStillCan) {
  BootWith({kRide});
  auto* ads = QuillorAdManage::Instance();
  ASSERT_TRUE(ads);
  SetCash(1000);
  gm().timeRemaining = 50;  // the countdown is near its end: a pause in play may show one
  // showCount only grows, so each step below is measured against the value read just before it.
  int shown = ads->showCount;
  Pad().UpgradeAndEnergyMenuCall();
  EXPECT_EQ(ads->showCount, shown + 1) << "opening the menu is a pause in play";
  RunFor(6);  // the advert closes
  shown = ads->showCount;
  // Brought near its end again so that an advert is due once more. Otherwise the missing advert
  // after the upgrade could be put down to the countdown.
  gm().timeRemaining = 50;
  ASSERT_TRUE(ui().upgradeBtn->Click());
  EXPECT_EQ(ads->showCount, shown) << "the menu refreshed after an upgrade shows none";
  // Opened again after the upgrade press, the menu still shows no advert, though the same call
  // showed one above.
  Pad().UpgradeAndEnergyMenuCall();
  EXPECT_EQ(ads->showCount, shown);
  ui().closeBtn->Click();
  EXPECT_EQ(ads->showCount, shown + 1) << "closing still can";
}
