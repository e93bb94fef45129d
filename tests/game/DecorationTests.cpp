// Decorations and the park gate on the real Game scene: the cost panel by kind, paying a site in
// full, a built decoration at the next start, the gate paid for as it stands, the wall sites the
// gate opens from level 4, and the decoration payment of the avatar's detector (dwell, the last
// coin, a pay step carried over from a build site).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/DecorationUnlocks.h"
#include "game/building/DecorationUpgradationData.h"
#include "game/building/EnableMeshAfterTime.h"
#include "game/building/HideSelf.h"
#include "game/building/PlacingObjectsEditor.h"
#include "game/content/Assets.h"
#include "game/persistence/PrefKeys.h"
#include "tests/game/PlayerTestScene.h"

using namespace fairground;
using fairground::testing::PlayerScene;

namespace {

// These object names are also the keys a built site is stored under: the tests read them back from
// the prefs.
constexpr const char* kLamp = "Entrance Lamp 1 Site";
constexpr const char* kBench = "Entrance Bench 1 Site";
constexpr const char* kGate = "Park Gate Site";
constexpr const char* kWall = "Park Wall West 1 Site";

}  // namespace

// Shared helpers for the tests below. They reach a site by its object's name and pay it either
// directly, through Pay, or by standing the avatar in its trigger and letting the detector do it.
class DecorationTest : public PlayerScene {
 protected:
  // Also works for a site that is switched off, which the tests need after a decoration is built.
  // A wrong name is not caught here.
  DecorationPropertyHandler& Site(const char* name) {
    return *Object(name)->GetComponent<DecorationPropertyHandler>();
  }
  // Keeps most expectations independent of the prices. Some tests still write out sums that rest
  // on a lamp at 60 and a bench at 90, and need changing along with the table.
  int TableCost(DecorType type) {
    return GameManager::Instance()->decorUpgrade->Row(static_cast<int>(type)).buildCost;
  }
  int Reports(const std::string& event) {
    const auto& all = services().localAnalytics()->events();
    return static_cast<int>(std::count(all.begin(), all.end(), event));
  }
  // No money leaves the balance here, so a test can pay a site without earning the cash first.
  void Pay(DecorationPropertyHandler& site, float amount) {
    site.buildCost -= amount;  // as the detector pays: take the cash, then ask the site
    site.CheckBuildStatus();
  }
  // A lamp site made in the test, its trigger round the avatar.
  DecorationPropertyHandler& LampAtAvatar(float cost) {
    const engine::Vec3 at = avatar().transform().position();
    auto& site = engine().CreateObject("Test Lamp Site");
    site.SetTag("decorationObj");
    site.transform().SetPosition({at.x, 0, at.z});
    auto& box = site.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    // With the centre 1.5 up, the trigger reaches from the ground to 3 metres and 2 metres to each
    // side of the avatar.
    box.size = {4, 3, 4};
    box.center = {0, 1.5f, 0};
    box.reportLayers = 0;
    auto& handler = site.AddComponent<DecorationPropertyHandler>();
    // The first is what is still owed and falls with each payment; the second keeps the full
    // price. A new site starts with both equal.
    handler.buildCost = handler.buildCostTemp = cost;
    return handler;
  }
  float balance() { return economy().currentMoney; }
};

TEST_F(DecorationTest, NewSitesShowTheirPanelATenthOfASecondAfterTheyOpenPlacedByKind) {
  struct Case {
    const char* site;
    DecorType type;
    float height;
    engine::Vec3 scale;  // of the panel, local
  };
  Boot();
  // The bench's panel is expected as a stretch of the template's own scale, the wall's as fixed
  // numbers.
  const engine::Vec3 own = ReferenceManager::Instance()->dBaseCanvas->transform().localScale();
  const Case cases[] = {
      {kLamp, DecorType::Lamp, 1, own},
      {"Entrance Flower Pot 1 Site", DecorType::Pot, 1, own},
      {kBench, DecorType::Bench, 1, {own.x * 0.5f, own.y * 1.2f, own.z}},
      {kWall, DecorType::Wall, 1.5f, {0.0009524017f, 0.0004552118f, 0}},
  };
  // Level 1's group opens with the level unlocking's first stage; the wall sites with its
  // fourth, here asked for by hand at once.
  UnlockDecorationStage(*GameManager::Instance(), 3);
  // Looks at 0.05 s and again at 0.15 s, either side of the tenth of a second the panel takes.
  RunFor(0.05);
  for (const Case& c : cases) EXPECT_FALSE(Site(c.site).instantiatedCanvasObj) << c.site;
  RunFor(0.1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    DecorationPropertyHandler& site = Site(c.site);
    EXPECT_EQ(site.buildCost, static_cast<float>(TableCost(c.type)));
    EXPECT_EQ(site.buildCostTemp, site.buildCost);
    EXPECT_FALSE(site.specificObject->activeSelf()) << "not built yet";
    ASSERT_TRUE(site.instantiatedCanvasObj);
    engine::Transform& panel = site.instantiatedCanvasObj->transform();
    EXPECT_EQ(site.instantiatedCanvasObj->parent(), &site.gameObject());
    EXPECT_LT(engine::Distance(panel.localPosition(), {0, c.height, 0}), 1e-5f);
    // The wall's scale is below a thousandth, so the tolerance used for the position would let an
    // error of some 2 percent in its height through.
    EXPECT_LT(engine::Distance(panel.localScale(), c.scale), 1e-7f);
    ASSERT_TRUE(site.costRemainingText);
    EXPECT_EQ(site.costRemainingText->text(), std::to_string(TableCost(c.type)));
  }
}

TEST_F(DecorationTest, PaidInFullItIsStoredAndShownAtOnceAndItsSiteGoesAwayAfterOnePointTwoSeconds) {
  Boot();
  RunFor(3);  // the analytics reporter is up
  DecorationPropertyHandler& bench = Site(kBench);
  // Taken before the payment, so that the check afterwards looks at the very panel that was
  // showing.
  engine::GameObject* panel = bench.instantiatedCanvasObj.get();
  ASSERT_TRUE(panel);
  auto* burst = ReferenceManager::Instance()->sphereBurst->GetComponent<engine::ParticleEffect>();
  const auto bursts = burst->playCount();

  Pay(bench, 50);
  EXPECT_EQ(bench.costRemainingText->text(), "40");
  EXPECT_FALSE(bench.specificObject->activeSelf());
  // The bench costs 90: after 50 there are 40 left, and 45 more brings it to -5. Reaching exactly
  // 0 is not required for it to count as built.
  Pay(bench, 45);  // below 0: built, nothing given back

  EXPECT_EQ(prefs().GetInt(kBench), 1);
  EXPECT_TRUE(bench.specificObject->activeInHierarchy()) << "shown in the frame it is paid";
  EXPECT_FALSE(panel->activeSelf()) << "the panel hides at once";
  EXPECT_TRUE(bench.gameObject().activeSelf()) << "the site stays a moment";
  EXPECT_TRUE(bench.decorationCreation->isPlaying());
  EXPECT_GT(burst->playCount(), bursts);
  EXPECT_LT(engine::Distance(burst->transform().position(), bench.transform().position()), 1e-4f);
  EXPECT_EQ(Reports("Decor_Bench_Created"), 0) << "reported at the next start, not now";
  // 1.15 s and then 1.25 s, either side of the 1.2 s the site stays.
  RunFor(1.15);
  EXPECT_TRUE(bench.gameObject().activeSelf());
  RunFor(0.1);
  EXPECT_FALSE(bench.gameObject().activeSelf());
  // The site is off by now, so the decoration cannot hang under it in the scene: a child would
  // have gone dark together with its parent.
  EXPECT_TRUE(bench.specificObject->activeInHierarchy());
}

TEST_F(DecorationTest, ARestartShowsBuiltDecorationsAndReportsEachOnce) {
  Boot();
  RunFor(0.5);
  // One payment far above the price finishes each of the three sites.
  for (const char* name : {kLamp, "Entrance Lamp 2 Site", kBench}) Pay(Site(name), 1000);
  Restart();
  RunFor(1);
  for (const char* name : {kLamp, "Entrance Lamp 2 Site", kBench}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Object(name)->activeSelf());
    EXPECT_TRUE(Site(name).specificObject->activeInHierarchy());
    EXPECT_FALSE(Site(name).instantiatedCanvasObj) << "a built site shows no panel";
  }
  // Two lamps and one bench were built, so each decoration counts once, under the event of its
  // kind.
  EXPECT_EQ(Reports("Decor_Lamp_Created"), 2);
  EXPECT_EQ(Reports("Decor_Bench_Created"), 1);
  EXPECT_EQ(Reports("Decor_Pot_Created"), 0);
  EXPECT_TRUE(Object("Entrance Lamp 3 Site")->activeInHierarchy()) << "the others wait";

  // The dump tells the same.
  std::map<std::string, nlohmann::json> dumped;
  // Kept in a variable of its own because the loop runs over a part of it; looping over a part of
  // a temporary would leave the loop with a dangling reference.
  const nlohmann::json dump = host_->DumpState("t");
  for (const auto& d : dump["decorations"]) dumped[d["name"].get<std::string>()] = d;
  EXPECT_EQ(dumped[kLamp]["built"], true);
  EXPECT_EQ(dumped[kLamp]["active"], false);
  EXPECT_EQ(dumped[kLamp]["type"], "Lamp");
  EXPECT_EQ(dumped["Entrance Lamp 3 Site"]["built"], false);
  EXPECT_EQ(dumped["Entrance Lamp 3 Site"]["buildCost"], TableCost(DecorType::Lamp));
  // Nothing in this test opens the walls' stage, so their sites are listed in the dump but not
  // active.
  EXPECT_EQ(dumped[kWall]["active"], false);
}

TEST_F(DecorationTest, CashPaidIntoAnUnfinishedDecorationStaysPaidAfterACrash) {
  Boot();
  RunFor(0.5);
  Pay(Site(kLamp), 25);
  // No frame runs between the payment and this, so the remaining cost has to be stored as part of
  // the payment, not at some later save.
  Drop();
  Boot();
  RunFor(0.5);
  EXPECT_EQ(Site(kLamp).buildCost, TableCost(DecorType::Lamp) - 25);
  // The full price comes back as well, not the 35 still owed.
  EXPECT_EQ(Site(kLamp).buildCostTemp, TableCost(DecorType::Lamp));
  EXPECT_EQ(Site(kLamp).costRemainingText->text(), "35");
  Pay(Site(kLamp), 35);
  // Once the lamp is built its stored remainder is removed, so no leftover sum stays behind for a
  // finished site.
  EXPECT_FALSE(prefs().HasKey(prefs::RemainingCost(kLamp)));
}

TEST_F(DecorationTest, TheGateStandsWhileBeingPaidForAndHasNoPanel) {
  BootPlaying();
  DecorationPropertyHandler& gate = Site(kGate);
  EXPECT_TRUE(gate.gameObject().activeInHierarchy());
  EXPECT_TRUE(gate.enabled());
  EXPECT_TRUE(gate.specificObject->activeInHierarchy()) << "shown though unpaid";
  EXPECT_FALSE(gate.instantiatedCanvasObj);
  EXPECT_EQ(gate.buildCost, TableCost(DecorType::Gate));

  economy().UpdateEconomyValues(1000);
  PlaceAvatar(gate.transform().position());
  // The detector's test below has 24 steps within the dwell and 26 past it, so 75 steps are about
  // 1.5 s: a second of paying, enough to see the gate partly paid.
  Step(75);  // 0.5 s of dwell, then paying
  EXPECT_LT(gate.buildCost, TableCost(DecorType::Gate));
  EXPECT_GT(gate.buildCost, 0);
  // Cash taken and cost paid off have to agree in the middle of the payment too, not just at its
  // end.
  EXPECT_FLOAT_EQ(1000 - balance(), TableCost(DecorType::Gate) - gate.buildCost);
  EXPECT_TRUE(gate.specificObject->activeInHierarchy());
  EXPECT_FALSE(gate.instantiatedCanvasObj) << "paying never makes one";
  ASSERT_TRUE(RunUntil(600, [&] { return !gate.gameObject().activeSelf(); }));
  EXPECT_EQ(prefs().GetInt(kGate), 1);
  // With plenty of cash the steps add up to exactly the price, with no overshoot at the end.
  EXPECT_FLOAT_EQ(balance(), 1000 - TableCost(DecorType::Gate));
  EXPECT_TRUE(gate.specificObject->activeInHierarchy());
}

TEST_F(DecorationTest, EachUnlockStageOpensItsGroupsAndTheWallsComeFromLevelFour) {
  for (int level = 0; level <= 5; ++level) {
    SCOPED_TRACE(level);
    // The first round has no running engine to drop. In later rounds it goes before the folder is
    // wiped, so each level starts from an empty save.
    if (engine_) Drop();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Boot();
    GameManager& gm = *GameManager::Instance();
    // Stages are opened one after another from 0, as a player would reach them; stage 3 is the one
    // that comes with level 4.
    for (int stage = 0; stage <= level; ++stage) UnlockDecorationStage(gm, stage);
    // There are three groups but six rounds, so the later rounds also check that further stages
    // leave the groups open.
    for (int g = 0; g < 3; ++g) EXPECT_EQ(gm.decorObjects[g]->activeSelf(), g <= level) << g;
    for (const char* o : {kWall, "Park Wall East 2 Site", "Park Wall Walk West"})
      EXPECT_EQ(Object(o)->activeInHierarchy(), level >= 3) << o;
    EXPECT_TRUE(Object(kGate)->activeInHierarchy());
  }
}

TEST_F(DecorationTest, DetectorPaysADecorationAfterItsDwellAndByItsOwnSteps) {
  struct Case {
    const char* story;
    float balance, step;
    bool tierRuleLeft;
    float paid;    // the first payment
    bool panel;    // the out-of-cash panel
  };
  const Case cases[] = {
      // The tier rule gives 3, then the step is 1 while it is below the balance.
      {"plenty of cash", 1000, 1, true, 1, false},
      // With exactly 1 left the step becomes 2: the cost falls by 2 and the balance ends at 0.
      {"the last coin", 1, 1, true, 2, false},
      // Straight from a build site's large step, 30 in hand: nothing, and no panel.
      {"a build site's step carried over", 30, 50, false, 0, false},
      // Nothing in hand: the out-of-cash panel.
      {"no cash", 0, 1, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    BootPlaying();
    // Set by hand to what an earlier payment would have left behind, before the avatar has a site
    // to pay.
    detector().decidedDeductionAmount = c.step;
    detector().decideDeductBool = c.tierRuleLeft;
    economy().UpdateEconomyValues(c.balance);
    DecorationPropertyHandler& lamp = LampAtAvatar(60);
    Step(24);  // under 0.5 s in the site: nothing yet
    EXPECT_EQ(balance(), c.balance);
    EXPECT_EQ(lamp.buildCost, 60);
    Step(2);
    // With one coin left the cost falls by 2 while only 1 can leave the balance, so the cash side
    // is capped at what was in hand.
    EXPECT_FLOAT_EQ(c.balance - balance(), std::min(c.paid, c.balance));
    EXPECT_FLOAT_EQ(60 - lamp.buildCost, c.paid);
    EXPECT_EQ(ui().outOfCash->activeSelf(), c.panel);
    // Another 50 steps, about a second, show that a refused payment is not tried again while the
    // avatar stays.
    if (c.paid == 0) {
      Step(50);
      EXPECT_EQ(balance(), c.balance) << "never, while the stay lasts";
      EXPECT_FALSE(ui().progressCanvas->activeSelf());
    }
  }
}

TEST_F(DecorationTest, TheDwellStartsOverAtEveryEntry) {
  BootPlaying();
  economy().UpdateEconomyValues(1000);
  DecorationPropertyHandler& lamp = LampAtAvatar(60);
  const engine::Vec3 here = avatar().transform().position();
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    PlaceAvatar(here);
    // Read again on each visit, since the first one has already paid part of the price.
    const float before = lamp.buildCost;
    Step(24);
    EXPECT_EQ(lamp.buildCost, before) << "still within the dwell";
    // If the time of the first visit counted on, the second would pay within these 24 steps.
    Step(3);
    EXPECT_LT(lamp.buildCost, before);
    // 20 metres is well outside the trigger, and the steps after it give the detector time to
    // notice the exit.
    PlaceAvatar(here + engine::Vec3{20, 0, 0});
    Step(3);
  }
}

TEST_F(DecorationTest, SmallSceneComponentsHideShowAndPlace) {
  Boot();
  // HideSelf: off after its time; switched on again, the time starts over.
  auto& hint = engine().CreateObject("Test Hint");
  // Off while the component is added and set up, so its time starts at the activation below with
  // the 1 s already in place.
  hint.SetActive(false);
  hint.AddComponent<HideSelf>().waitingTimeToHide = 1;
  hint.SetActive(true);
  RunFor(0.5);
  hint.SetActive(false);
  hint.SetActive(true);
  // 1.3 s since the first activation but 0.8 s since the second: still showing means that the
  // first count was dropped. Another 0.3 s then passes the second count's end.
  RunFor(0.8);
  EXPECT_TRUE(hint.activeSelf());
  RunFor(0.3);
  EXPECT_FALSE(hint.activeSelf());

  // EnableMeshAfterTime: hidden for a second after each activation.
  auto& light = engine().CreateObject("Test Light");
  light.SetActive(false);
  auto& mesh = light.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box);
  light.AddComponent<EnableMeshAfterTime>();
  light.SetActive(true);
  // No frame has run since the activation, so the mesh has to be hidden by the activation itself
  // or it would flash up for a moment.
  EXPECT_FALSE(mesh.enabled());
  RunFor(0.95);
  EXPECT_FALSE(mesh.enabled());
  RunFor(0.1);
  EXPECT_TRUE(mesh.enabled());

  // PlacingObjectsEditor: a copy of each template at every anchor, named after its template.
  auto& a = engine().CreateTemplate("Test Post");
  auto& b = engine().CreateTemplate("Test Pot");
  auto& tool = engine().CreateObject("Test Placer").AddComponent<PlacingObjectsEditor>();
  tool.obj1 = &a;
  tool.obj2 = &b;
  // Two anchors at different places, so copies that all landed at one spot would be noticed.
  for (float x : {5.0f, -7.0f}) {
    auto& anchor = engine().CreateObject("Test Anchor " + std::to_string(x));
    anchor.transform().SetPosition({x, 0, 3});
    tool.objTransforms.emplace_back(&anchor);
  }
  ASSERT_TRUE(tool.CallOperation("PlaceNow", false));
  for (const auto& anchor : tool.objTransforms) {
    // Exactly two children, first the copy of obj1 and then that of obj2.
    ASSERT_EQ(anchor->childCount(), 2u);
    EXPECT_EQ(anchor->child(0)->name(), "Test Post");
    EXPECT_EQ(anchor->child(1)->name(), "Test Pot");
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_LT(engine::Distance(anchor->child(i)->transform().position(),
                                 anchor->transform().position()),
                1e-5f);
  }
}

TEST(DecorationCostTable, HasARowPerKindInOrderAndRefusesOthers) {
  const nlohmann::json good = LoadJsonAsset("economy/decorations.json");
  const DecorationUpgradationData table = DecorationUpgradationData::FromJson(good);
  for (int i = 0; i < kDecorTypeCount; ++i) {
    EXPECT_EQ(static_cast<int>(table.Row(i).propertyType), i);
    EXPECT_GT(table.Row(i).buildCost, 0);
  }
  // A row number past the end is a caller's mistake and throws another type than a bad table does,
  // which gives a runtime_error.
  EXPECT_THROW(table.Row(kDecorTypeCount), std::out_of_range);

  // Three copies of the good table with one fault each: two kinds in the wrong order, a row
  // missing, and a price of 0.
  nlohmann::json swapped = good, shortTable = good, free = good;
  std::swap(swapped["decorUpgradationData"][0], swapped["decorUpgradationData"][1]);
  shortTable["decorUpgradationData"].erase(4);
  free["decorUpgradationData"][2]["buildCost"] = 0;
  for (const auto& bad : {swapped, shortTable, free})
    EXPECT_THROW(DecorationUpgradationData::FromJson(bad), std::runtime_error);
}
