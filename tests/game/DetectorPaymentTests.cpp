// The interaction detector on the real Game scene: paying into a build site (tier rule, 0.5 %
// steps, the pay point's reach, the out-of-cash panel), collecting a cash pile, and which
// avatar's detector the camera rule reads. The build site is a minimal one made in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/trees/TreeExistenceChecker.h"
#include "tests/game/PlayerTestScene.h"

using namespace fairground;
using fairground::testing::PlayerScene;

class DetectorTest : public PlayerScene {
 protected:
  // A build site whose trigger covers the avatar, with its pay point (last child) `reach`
  // metres to the avatar's side. A `named` pay point is the site's own field, with another child
  // made after it far away.
  PropertyBase& SiteAtAvatar(float cost, float full, float reach = 0, bool named = false) {
    const engine::Vec3 at = avatar().transform().position();
    auto& site = engine().CreateObject("Test Site");
    site.SetTag("propertyBase");
    site.transform().SetPosition({at.x, 0, at.z});
    auto& box = site.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {12, 3, 12};
    box.center = {0, 1.5f, 0};
    auto& pay = engine().CreateObject("Test Site Pay Point", &site);
    pay.transform().SetPosition(at + engine::Vec3{reach, 0, 0});
    auto& base = site.AddComponent<PropertyBase>();
    if (named) {
      base.payPoint = &pay;
      engine()
          .CreateObject("Test Site Far Child", &site)
          .transform()
          .SetPosition(at + engine::Vec3{0, 0, 20});
    }
    base.buildCost = cost;
    base.buildCostTemp = full;
    return base;
  }
  void SetBalance(float cash) { economy().UpdateEconomyValues(cash); }
  float balance() { return economy().currentMoney; }
  bool barShown() { return ui().progressCanvas && ui().progressCanvas->activeSelf(); }
  int OutOfCashReports() {
    int n = 0;
    for (const auto& e : services().localAnalytics()->events()) n += e == "RV_OutOfCash_Seen";
    return n;
  }
  // Steps until the balance moves or the out-of-cash panel opens; the balance change, or 0.
  float FirstPayment(int maxSteps = 10) {
    const float before = balance();
    for (int i = 0; i < maxSteps; ++i) {
      Step();
      if (balance() != before || ui().outOfCash->activeSelf()) break;
    }
    return before - balance();
  }
};

TEST_F(DetectorTest, TierRuleThenHalfPercentStepsDecideTheFirstPayment) {
  struct Case {
    float cost, balance, paid;
    bool panel;
  };
  // Tier: above 2000 → 15, above 20 → 3, else 1; a tier step at or above the balance pays 1,
  // below it the step becomes 0.5 % of the full cost, refused when the balance cannot cover it.
  for (Case c : {Case{10000, 10, 1, false}, Case{10000, 20, 0, true}, Case{1000, 2, 1, false},
                 Case{1000, 4, 0, true}, Case{20, 1, 1, false}, Case{20, 2, 0.1f, false}}) {
    SCOPED_TRACE(::testing::Message() << c.cost << " / " << c.balance);
    BootPlaying();
    SetBalance(c.balance);
    SiteAtAvatar(c.cost, c.cost);
    EXPECT_NEAR(FirstPayment(), c.paid, 1e-4f);
    EXPECT_EQ(ui().outOfCash->activeSelf(), c.panel);
    EXPECT_FALSE(detector().decideDeductBool) << "the tier rule runs once";
  }
}

TEST_F(DetectorTest, SiteHeldByItsTreeLockPaysNothingUntilReleasedThenTakesExactlyItsCost) {
  // The release sets the cost back to the full price: a step paid before it would be lost.
  BootPlaying();
  SetBalance(1000);
  PropertyBase& site = SiteAtAvatar(600, 600);  // a Joystick Arcade site: 600 in the table
  auto& lock = site.gameObject().AddComponent<TreeExistenceChecker>();
  ASSERT_TRUE(RunUntil(20, [&] { return lock.once; }));
  EXPECT_EQ(balance(), 1000) << "nothing paid before the release";
  EXPECT_EQ(site.buildCost, 600);
  for (int i = 0; i < 400 && site.gameObject().activeSelf(); ++i) Step();
  EXPECT_FALSE(site.gameObject().activeSelf()) << "built";
  EXPECT_FLOAT_EQ(balance(), 400) << "the site took its cost and not a step more";
}

TEST_F(DetectorTest, LargeSiteTakesHalfAPercentPerStepAndTheLastStepWhole) {
  BootPlaying();
  SetBalance(1e6f);
  PropertyBase& site = SiteAtAvatar(10000, 10000);
  FirstPayment();
  const float start = balance();
  Step(10);
  EXPECT_FLOAT_EQ(start - balance(), 500) << "50 per paying step";
  EXPECT_FLOAT_EQ(site.buildCost, 10000 - 50 - 500);
  EXPECT_TRUE(barShown());
  EXPECT_NEAR(ui().fillBar->fillAmount(), 1 - (site.buildCost + 50) / 10000, 1e-4f);

  site.buildCost = 30;  // less than one step left: the whole step is charged
  const float beforeLast = balance();
  Step();
  EXPECT_FLOAT_EQ(beforeLast - balance(), 50);
  EXPECT_FLOAT_EQ(site.buildCost, -20);
  EXPECT_FALSE(site.gameObject().activeSelf()) << "the site completed";
  EXPECT_EQ(prefs().GetInt("Test Site"), 1);
}

TEST_F(DetectorTest, OutOfCashPanelShowsOncePerStayWhileStepsAlternate) {
  BootPlaying();
  SetBalance(20);
  SiteAtAvatar(10000, 10000);
  ASSERT_EQ(FirstPayment(), 0);
  ASSERT_TRUE(ui().outOfCash->activeSelf()) << "shown at once although the balance is positive";
  EXPECT_EQ(ui().outOfCashRewardPrice->text(), "500");
  EXPECT_TRUE(ui().bg->raycastTarget);
  EXPECT_TRUE(basic().stopPlayer);

  // Then 1 is paid, 50 refused, 1 paid...
  std::vector<float> paid;
  for (int i = 0; i < 8; ++i) {
    const float before = balance();
    Step();
    paid.push_back(before - balance());
  }
  EXPECT_EQ(paid, (std::vector<float>{1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(OutOfCashReports(), 1);

  // Closing the panel frees the avatar and the screen; the stay shows it no more.
  ASSERT_TRUE(Object("Out Of Cash Close")->GetComponent<engine::Button>()->Click());
  EXPECT_FALSE(ui().outOfCash->activeSelf());
  EXPECT_FALSE(basic().stopPlayer);
  EXPECT_FALSE(ui().bg->raycastTarget);
  Step(10);
  EXPECT_FALSE(ui().outOfCash->activeSelf());
  EXPECT_EQ(OutOfCashReports(), 1);

  // Leaving and coming back is a new stay.
  const engine::Vec3 here = avatar().transform().position();
  PlaceAvatar(here + engine::Vec3{30, 0, 0});
  Step(3);
  EXPECT_FALSE(barShown());
  PlaceAvatar(here);
  Step(4);
  EXPECT_EQ(OutOfCashReports(), 2);
}

TEST_F(DetectorTest, NothingIsPaidWhileWalkingOrSwinging) {
  for (bool swinging : {false, true}) {
    SCOPED_TRACE(swinging ? "swinging" : "walking");
    BootPlaying();
    SetBalance(1e6f);
    SiteAtAvatar(10000, 10000);
    FirstPayment();
    ASSERT_TRUE(barShown());
    if (swinging)
      anim().SetBool("hitNow", true);
    else
      Joystick({0, 1});
    int blockedSteps = 0;
    for (int i = 0; i < 20; ++i) {
      // The stay reads the flag the frame before left.
      const bool blocked = swinging || move().playerMoving;
      const float before = balance();
      Step();
      if (!blocked) continue;
      ++blockedSteps;
      EXPECT_EQ(balance(), before);
      EXPECT_FALSE(barShown());
    }
    EXPECT_GT(blockedSteps, 15);
    Joystick({});
  }
}

TEST_F(DetectorTest, PayPointReachIsUnderTwoAndAHalfUnits) {
  struct Case {
    float reach;
    bool pays;
    bool named = false;
  };
  for (Case c : {Case{1, true}, Case{2.4f, true}, Case{2.5f, false}, Case{3, false},
                 Case{1, true, true}, Case{3, false, true}}) {
    SCOPED_TRACE(::testing::Message() << c.reach << (c.named ? " named" : ""));
    BootPlaying();
    SetBalance(1e6f);
    SiteAtAvatar(10000, 10000, c.reach, c.named);
    EXPECT_EQ(FirstPayment() > 0, c.pays);
    EXPECT_EQ(barShown(), c.pays);
  }
  // Stepping out of reach leaves the bar as it was.
  engine::GameObject& payPoint = *Object("Test Site")->GetComponent<PropertyBase>()->PayPoint();
  payPoint.transform().SetPosition(avatar().transform().position());
  ASSERT_GT(FirstPayment(), 0);
  const float fill = ui().fillBar->fillAmount();
  payPoint.transform().SetPosition(avatar().transform().position() + engine::Vec3{0, 0, 3});
  const float before = balance();
  Step(5);
  EXPECT_EQ(balance(), before);
  EXPECT_TRUE(barShown());
  EXPECT_EQ(ui().fillBar->fillAmount(), fill);
}

TEST_F(DetectorTest, SoundTimeFollowsTheActiveBricksOfThePile) {
  BootPlaying();
  auto& areaObj = engine().CreateObject("Test Pile");
  auto& area = areaObj.AddComponent<CollectionAreaScript>();
  struct Case {
    int active;
    float seconds;
  };
  for (Case c :
       {Case{0, 0}, Case{1, 0.8f}, Case{2, 1}, Case{5, 1}, Case{6, 1.2f}, Case{10, 1.2f},
        Case{11, 1.4f}, Case{15, 1.4f}, Case{16, 1.6f}, Case{20, 1.6f}, Case{21, 0}, Case{30, 0}}) {
    SCOPED_TRACE(c.active);
    area.cashObjectsFromPile.clear();
    for (int i = 0; i < c.active + 3; ++i) {
      auto& brick = engine().CreateObject("Test Brick", &areaObj);
      brick.SetActive(i < c.active);  // three inactive bricks do not count
      area.cashObjectsFromPile.emplace_back(&brick);
    }
    EXPECT_FLOAT_EQ(detector().CalculateActiveCashPileBricks(area), c.seconds);
    for (auto& b : area.cashObjectsFromPile) engine().Destroy(*b);
    Step();
  }
}

TEST_F(DetectorTest, WalkingOntoAPilePlaysTheCashSoundForItsSoundTime) {
  BootPlaying();
  auto& pile = engine().CreateObject("Test Pile");
  pile.SetTag("collectionArea");
  pile.transform().SetPosition(avatar().transform().position() + engine::Vec3{20, 0, 0});
  auto& box = pile.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {3, 3, 3};
  auto& area = pile.AddComponent<CollectionAreaScript>();
  for (int i = 0; i < 3; ++i)
    area.cashObjectsFromPile.emplace_back(&engine().CreateObject("Test Brick", &pile));
  Step(2);

  PlaceAvatar(pile.transform().position());
  Step(3);
  auto* sound = detector().cashCollectionAndDeductionSound.get();
  EXPECT_FLOAT_EQ(detector().SoundTime, 1.0f) << "three bricks";
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FALSE(box.enabled()) << "the pile's trigger is off until the pile turns it back on";
  // 0.2 s until the cash box shake starts, then the sound time.
  Step(static_cast<int>((0.2 + 1.0) / kStep) - 6);
  EXPECT_TRUE(sound->isPlaying());
  Step(10);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(detector().cashSoundNotPlayed);
}

TEST_F(DetectorTest, CameraRuleReadsTheActiveAvatarsDetector) {
  Boot();
  EXPECT_EQ(ObjectsDetector::Instance(), nullptr) << "no avatar plays yet";
  EXPECT_TRUE(ObjectsDetector::CameraZoomHeldBack());

  BootPlaying(0, /*selectCh=*/1);  // the male avatar
  auto* refs = ReferenceManager::Instance();
  auto* male = refs->malePlayer->GetComponentInChildren<ObjectsDetector>(true);
  auto* female = refs->femalePlayer->GetComponentInChildren<ObjectsDetector>(true);
  ASSERT_EQ(ObjectsDetector::Instance(), male);
  EXPECT_TRUE(ObjectsDetector::CameraZoomHeldBack());

  SetBalance(1e6f);
  SiteAtAvatar(10000, 10000);
  FirstPayment();
  EXPECT_FALSE(male->dontLerpCameraOnGameStart);
  EXPECT_TRUE(female->dontLerpCameraOnGameStart) << "the idle avatar's flag never changes";
  EXPECT_FALSE(ObjectsDetector::CameraZoomHeldBack()) << "so the rule must ask the live one";
}

// Paying the Round Rockets site in full from its pay point, in the middle of where the ride
// will stand.
class BuiltUnderTheAvatarTest : public DetectorTest {
 protected:
  void PayInFull() {
    BootPlaying();
    SetBalance(5000);
    site_ = Object("Round Rockets Site")->GetComponent<PropertyBase>();
    ride_ = Object("Round Rockets");
    PlaceAvatar(site_->PayPoint()->transform().position());
    bool barWhilePaying = false;
    for (int i = 0; i < 1500 && site_->gameObject().activeSelf(); ++i) {
      Step();
      barWhilePaying = barWhilePaying || barShown();
    }
    ASSERT_FALSE(site_->gameObject().activeSelf()) << "the site was never built";
    EXPECT_TRUE(barWhilePaying);
  }
  PropertyBase* site_ = nullptr;
  engine::GameObject* ride_ = nullptr;
};

TEST_F(BuiltUnderTheAvatarTest, TheFullProgressBarGoesWithItsSite) {
  PayInFull();
  Step(2);
  EXPECT_FALSE(barShown()) << "the site switched off without an exit, and the bar went with it";
}

TEST_F(BuiltUnderTheAvatarTest, TheAvatarStepsOutToTheNearestFreeSpotBesideTheNewRide) {
  // Once into the open, then again with a post standing where it stepped out the first time.
  std::optional<engine::Vec3> firstSpot;
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "the nearest spot taken" : "open ground");
    PayInFull();
    if (blocked) {
      auto& post = engine().CreateObject("Test Post");
      post.transform().SetPosition(*firstSpot + engine::Vec3{0, 1, 0});
      post.AddComponent<engine::BoxCollider>().size = {0.6f, 2, 0.6f};
      // Built again from the pay point, with the post in the way.
      ride_->SetActive(false);
      PlaceAvatar(site_->PayPoint()->transform().position());
      Step();
      ride_->SetActive(true);
    }
    Step(100);  // the pop-in has grown the ride to its size
    const engine::Vec3 at = avatar().transform().position();
    const float radius = avatar().GetComponent<engine::CapsuleCollider>()->radius;
    // Clear of every part of the ride's look, on the ground, and only just beside it.
    float nearest = 1e9f;
    for (const auto* part : ride_->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (part->gameObject().name().find(" Look ") == std::string::npos) continue;
      const engine::Bounds b = part->bounds();
      const engine::Vec3 closest = b.ClosestPoint({at.x, b.center.y, at.z});
      const float gap = std::hypot(closest.x - at.x, closest.z - at.z);
      EXPECT_GE(gap, radius) << "inside " << part->gameObject().name();
      nearest = std::min(nearest, gap);
    }
    EXPECT_LT(nearest, radius + 1.0f) << "the nearest free spot, not somewhere far off";
    EXPECT_NEAR(at.y, 0, 0.1f);
    if (!blocked) {
      firstSpot = at;
    } else {
      EXPECT_GT(std::hypot(at.x - firstSpot->x, at.z - firstSpot->z), 0.3f + radius)
          << "clear of the post";
    }
  }
}
