// World rewards on the Game scene: standing at a money bag or treasure box, the offer, the video
// through the ad response handler, the gift cash panel and the axe popup, the regions putting
// reward objects back, and the adverts loaded again after each use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsRespnseHandle.h"
#include "game/ads/QuillorAdManage.h"
#include "game/building/PropertyBase.h"
#include "game/rewards/AdRegionChecker.h"
#include "game/rewards/RewardObject.h"
#include "game/trees/TreeClass.h"
#include "tests/game/PlayerTestScene.h"

using namespace fairground;
using fairground::testing::PlayerScene;

namespace {

// Drives the reward flow from the player's side, by placing the avatar and pressing buttons, and
// from the ad network's side, by ending adverts through ads(). The network's messages gather in
// netLog for Count to search, and analytics events are counted by Reports. An accepted offer
// stores RewardTypePref, and GameManager::ShowReward later pays by it: 2 gives cash, 1 gives cash
// or an axe. Tests that leave the advert out therefore write that preference themselves before
// calling ShowReward. Shown treats a null reference, or a panel under a switched-off parent, as
// hidden.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

class RewardTest : public PlayerScene {
 protected:
  // Plays with the reward objects out at once (the park brings them 60 s in) and the ad network
  // answering loads by itself but leaving shown adverts to the test.
  void BootWithRewards() {
    BootPlaying();
    // Attached only after the boot, so loads requested earlier are missing from the log. Tests
    // that care about loads compare with a count taken beforehand instead of expecting a total.
    services().simulatedAds()->listener = [this](const std::string& what) {
      netLog.push_back(what);
    };
    // The first video must finish loading while the network still answers by itself. Once
    // automatic is off below, a test has to call Earn, Close or ResolveLoad to move an advert
    // along.
    ASSERT_TRUE(RunUntil(200, [] { return QuillorAdManage::Instance()->IsRewardedAdLoaded(); }));
    refs().RewardedVideoObjects->SetActive(true);
    Frame();
    ads().settings().automatic = false;
  }

  ReferenceManager& refs() { return *ReferenceManager::Instance(); }
  GameManager& gm() { return *GameManager::Instance(); }
  QuillorAdManage& adManager() { return *QuillorAdManage::Instance(); }
  // The named object is only a container: the RewardObject component sits on its first child.
  // Taking the object away or putting it back switches and moves the container, so tests read
  // activeSelf and position there and the reward's own fields here.
  RewardObject& Reward(const std::string& container) {
    return *Object(container)->children().front()->GetComponent<RewardObject>();
  }
  // Takes only x and z from the container and keeps the avatar's present height, so it stays on
  // the ground.
  void StandAt(const std::string& container) {
    const engine::Vec3 at = Object(container)->transform().position();
    PlaceAvatar({at.x, avatar().transform().position().y, at.z});
  }
  // Returns false when the button does not take the click, as with a watch button that is not
  // interactable. The object itself must exist, since the lookup is dereferenced.
  bool Press(const std::string& button) {
    return engine::PointerRouter::ClickButton(*Object(button));
  }
  // Compares whole messages, so a load is only counted when the text includes its ad unit exactly
  // as logged.
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(netLog.begin(), netLog.end(), what));
  }
  int Reports(const std::string& event) {
    const auto& events = services().localAnalytics()->events();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // The look the avatar's axe blade shows now.
  std::shared_ptr<engine::Material> BladeLook() {
    // The blade is the second child of the axe mesh. Returning the shared material lets tests
    // compare by pointer: equal means the very same material object, not one that merely looks
    // alike.
    return refs()
        .playerAxeMesh->children()[1]
        ->GetComponent<engine::MeshRenderer>()
        ->sharedMaterial();
  }
  std::shared_ptr<engine::Material> ModelBladeLook(int axe) {
    return refs()
        .axesMesh[static_cast<std::size_t>(axe)]
        ->children()[1]
        ->GetComponent<engine::MeshRenderer>()
        ->sharedMaterial();
  }
  // The video on screen pays out and closes; the reward comes in the frame after.
  void WatchToTheEnd() {
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but carries on
    // with its next line.
    ASSERT_TRUE(ads().Earn());
    ASSERT_TRUE(ads().Close());
    Frame();
    Frame();
  }

  // Grows for the length of a test, also across a second boot within it, unless the test clears
  // it.
  std::vector<std::string> netLog;
};

TEST_F(RewardTest, MoneyBagVideoPaysTheRewardAmountWithACountUp) {
  BootWithRewards();
  economy().UpdateEconomyValues(0);
  // Chosen so that the cap shows: a few seconds of play later, about 196 + 60 = 256 would pass
  // 220. It also keeps the countdown's own interstitial far from this test.
  gm().timeRemaining = 200;
  StandAt("Level 1 Money Bag");
  RunFor(1.2);
  EXPECT_FALSE(Shown(ui().moneyBoxUI)) << "the offer waits for 1.5 s of standing";
  ASSERT_TRUE(RunUntil(30, [&] { return Shown(ui().moneyBoxUI); }));
  EXPECT_EQ(Reports("RV_MoneyBag_Seen"), 1);
  EXPECT_TRUE(ui().cashGetBtn->interactable);
  EXPECT_EQ(gm().currentRewardObject.get(), &Reward("Level 1 Money Bag").gameObject());

  ASSERT_TRUE(Press("Money Bag Watch Button"));
  EXPECT_EQ(prefs().GetInt("RewardTypePref"), 2);
  EXPECT_EQ(Count("rewarded show"), 1);
  // With a video ready the bag goes 2 s after its offer opened; the panel stays.
  RunFor(2.1);
  // The bag leaves by its own timer while the video is still on screen, so the payout must not
  // depend on the bag being active.
  EXPECT_FALSE(Object("Level 1 Money Bag")->activeSelf());
  EXPECT_TRUE(Shown(ui().moneyBoxUI));

  const int loadsBefore = Count("rewarded load sim-test/rewarded");
  WatchToTheEnd();
  EXPECT_FALSE(Shown(ui().moneyBoxUI));
  EXPECT_TRUE(Shown(ui().giftCashUI));
  EXPECT_EQ(ui().cashTextElement->text(), "500");
  EXPECT_EQ(Count("rewarded load sim-test/rewarded"), loadsBefore + 1) << "the next video at once";
  EXPECT_NEAR(gm().timeRemaining, 220, 0.05) << "the countdown is delayed by 60 s, at most 220";
  EXPECT_FALSE(Reward("Level 1 Money Bag").isActive);
  // An object that has gone holds no placement point, written as -1, which leaves its point free
  // for the next refill of the region's pool.
  EXPECT_EQ(Reward("Level 1 Money Bag").poseIndexOfRewardObject, -1);
  EXPECT_EQ(Reports("RV_MoneyBag_Rewarded"), 1);

  ASSERT_TRUE(Press("Gift Cash Claim Button"));
  EXPECT_FLOAT_EQ(economy().currentMoney, 500);
  // The balance is already 500 here and only the HUD text lags. The waits add up from the claim:
  // 0.4 s is mid-count, 2.2 s is just past the panel's 2 s, and by 2.7 s the text has settled.
  RunFor(0.4);
  const int counted = std::stoi(ui().cashText->text());
  EXPECT_GT(counted, 0);
  EXPECT_LT(counted, 500) << "the HUD counts up to the new balance";
  RunFor(1.8);
  EXPECT_FALSE(Shown(ui().giftCashUI)) << "the panel closes 2 s after the claim";
  EXPECT_TRUE(ui().CashAnimObjectGenerated->children().empty()) << "every note reached the HUD";
  RunFor(0.5);
  EXPECT_EQ(ui().cashText->text(), "500");

  // A later video (the out-of-cash panel's) leaves the bag, out again by then, where it is.
  Object("Level 1 Reward Region")->GetComponent<AdRegionChecker>()->ActiveCash();
  ASSERT_TRUE(Object("Level 1 Money Bag")->activeSelf());
  prefs().SetInt("RewardTypePref", 2);
  // The first payout has let go of the bag, so this second one must pay without switching off the
  // bag that the region has put out since.
  gm().ShowReward();
  EXPECT_TRUE(Object("Level 1 Money Bag")->activeSelf());
  EXPECT_TRUE(Reward("Level 1 Money Bag").isActive);
}

TEST_F(RewardTest, RewardAmountFollowsTheParkLevel) {
  BootWithRewards();
  // The amounts follow 500 + 100 x level up to 1000: level 3 gives 800, level 5 just reaches the
  // limit, and level 7 would give 1200 but is held at 1000.
  const struct {
    int level;
    const char* shown;
  } cases[] = {{0, "500"}, {1, "600"}, {3, "800"}, {4, "900"}, {5, "1000"}, {7, "1000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    gm().gameLevel = c.level;
    // Starting from 100 shows that the claim adds to the balance: at level 1 it ends at 100 + 600
    // = 700.
    economy().UpdateEconomyValues(100);
    prefs().SetInt("RewardTypePref", 2);
    gm().ShowReward();
    EXPECT_EQ(ui().cashTextElement->text(), c.shown);
    ASSERT_TRUE(Press("Gift Cash Claim Button"));
    EXPECT_FLOAT_EQ(economy().currentMoney, 100 + std::stof(c.shown));
    // Outlasts the 2 s the panel stays open after a claim, so the next case starts with it closed.
    RunFor(2.6);
  }
}

TEST_F(RewardTest, TreasureBoxGivesCashOrTheNextAxeTakenAtTheClaim) {
  BootWithRewards();
  bool sawCash = false, sawAxe = false;
  int axes = 0;
  // Which gift comes is drawn at random, so the loop accepts either one and the checks after it
  // ask for at least one cash gift and three axes among the 16 draws.
  for (int draw = 0; draw < 16; ++draw) {
    SCOPED_TRACE(draw);
    const int before = prefs().GetInt("CurrentSelectedAxe");
    const auto lookBefore = BladeLook();
    prefs().SetInt("RewardTypePref", 1);
    gm().ShowReward();
    const bool axe = Shown(ui().axePopup), cash = Shown(ui().giftCashUI);
    // Comparing the two flags for inequality fails both when neither panel opens and when both do.
    ASSERT_NE(axe, cash) << "a treasure box gives one of the two";
    if (cash) {
      sawCash = true;
      EXPECT_EQ(ui().cashTextElement->text(), "500");
      // Closed without a claim. Left open, it would still count as shown in the next draw and hide
      // which gift that one gave.
      ui().giftCashUI->SetActive(false);
      continue;
    }
    sawAxe = true;
    const int now = prefs().GetInt("CurrentSelectedAxe");
    // From axe 2 the next is (2 + 1) % 3 = 0. The preference runs ahead of the avatar between the
    // draw and the claim, so a restart in that gap would already bring the new axe.
    EXPECT_EQ(now, (before + 1) % 3) << "stored at once, in the cycle 0, 1, 2, 0";
    if (++axes == 1) {
      EXPECT_EQ(now, 1) << "the first axe on a fresh install";
    }
    EXPECT_EQ(refs().axeImage->sprite, refs().axeSprites[static_cast<std::size_t>(now)]);
    EXPECT_EQ(BladeLook(), lookBefore) << "the avatar keeps its axe until the claim";
    ASSERT_TRUE(Press("Axe Claim Button"));
    EXPECT_FALSE(Shown(ui().axePopup));
    EXPECT_EQ(BladeLook(), ModelBladeLook(now));
  }
  EXPECT_TRUE(sawCash);
  EXPECT_TRUE(sawAxe);
  EXPECT_GE(axes, 3) << "the draws went round the whole cycle";

  // The avatar carries the stored axe after a restart.
  const int kept = prefs().GetInt("CurrentSelectedAxe");
  Restart();
  Frame();
  EXPECT_EQ(BladeLook(), ModelBladeLook(kept));
}

TEST_F(RewardTest, OfferWithoutALoadedVideoLeavesTheObjectOut) {
  BootWithRewards();
  ads().settings().loadsSucceed = false;
  ads().settings().automatic = true;
  // Asks again although a video is loaded: the new request takes its place and fails, which the
  // network reports by itself because automatic is on again.
  adManager().RequestAndLoadRewardedAd();
  RunFor(1.5);
  ASSERT_FALSE(adManager().IsRewardedAdLoaded());

  StandAt("Level 1 Treasure Box");
  ASSERT_TRUE(RunUntil(200, [&] { return Shown(ui().treaseBoxUI); }));
  EXPECT_EQ(Reports("RV_SurpriseBox_Seen"), 1);
  EXPECT_FALSE(ui().treaserGetBtn->interactable);
  EXPECT_FALSE(Press("Treasure Box Watch Button"));
  // Twice the 2 s after which an object leaves when a video is ready, so a box that started that
  // timer would be gone by now.
  RunFor(4);
  EXPECT_TRUE(Object("Level 1 Treasure Box")->activeSelf()) << "no video: the box stays out";
  EXPECT_TRUE(Reward("Level 1 Treasure Box").isActive);

  // Once per stay: closing the offer and standing on opens nothing; stepping off and back does.
  ASSERT_TRUE(Press("Treasure Box Offer Close"));
  // Longer than the 1.5 s of standing that opens an offer, so a second one would have shown
  // itself.
  RunFor(2);
  EXPECT_FALSE(Shown(ui().treaseBoxUI));
  PlaceAvatar(avatar().transform().position() + engine::Vec3{8, 0, 0});
  RunFor(0.5);
  StandAt("Level 1 Treasure Box");
  ASSERT_TRUE(RunUntil(200, [&] { return Shown(ui().treaseBoxUI); }));
  EXPECT_EQ(Reports("RV_SurpriseBox_Seen"), 2);
}

TEST_F(RewardTest, SwingingTheAxeAtARewardObjectIsNotStanding) {
  BootWithRewards();
  StandAt("Level 1 Treasure Box");
  for (int i = 0; i < 180; ++i) {
    // Set again before each of the 180 frames, so that the standing time gets no chance to build
    // up in between. Afterwards the offer opens without the avatar stepping away first.
    anim().SetBool("hitNow", true);
    Frame();
  }
  EXPECT_FALSE(Shown(ui().treaseBoxUI));
  anim().SetBool("hitNow", false);
  EXPECT_TRUE(RunUntil(120, [&] { return Shown(ui().treaseBoxUI); }));
}

TEST_F(RewardTest, ObjectsGoAfter25SecondsAndRegionsPutThemBackAtFreePoints) {
  BootWithRewards();
  RunFor(RewardObject::kLifetime + 0.2);
  EXPECT_FALSE(Object("Level 1 Treasure Box")->activeSelf());
  EXPECT_FALSE(Object("Level 1 Money Bag")->activeSelf());

  // Waits until both are out at the same moment, since each has its own lifetime and the points
  // they hold can only be compared while both are placed.
  ASSERT_TRUE(RunUntil(60 * 20, [&] {
    return Object("Level 1 Treasure Box")->activeSelf() &&
           Object("Level 1 Money Bag")->activeSelf();
  }));
  auto& region = *Object("Level 1 Reward Region")->GetComponent<AdRegionChecker>();
  // A set drops duplicates, so a size of 2 at the end proves that the two objects hold different
  // points.
  std::set<int> poses;
  for (const char* name : {"Level 1 Treasure Box", "Level 1 Money Bag"}) {
    SCOPED_TRACE(name);
    const int pose = Reward(name).poseIndexOfRewardObject;
    ASSERT_GE(pose, 0);
    poses.insert(pose);
    const engine::Vec3 point =
        region.posesList[static_cast<std::size_t>(pose)]->transform().position();
    const engine::Vec3 at = Object(name)->transform().position();
    EXPECT_FLOAT_EQ(at.x, point.x);
    EXPECT_FLOAT_EQ(at.z, point.z);
    EXPECT_FLOAT_EQ(at.y, 0) << "it keeps its own height";
  }
  EXPECT_EQ(poses.size(), 2u) << "two objects, two different points";
}

TEST_F(RewardTest, PlacementPointsAreHandedOutOnceThenRefilledAroundOccupiedOnes) {
  BootWithRewards();
  auto& region = *Object("Level 1 Reward Region")->GetComponent<AdRegionChecker>();
  const int points = static_cast<int>(region.posesList.size());
  ASSERT_GT(points, 4);
  // Emptied and refilled by hand, so the pool is complete whatever has been drawn since the start.
  // No object holds a point yet, so none is left out.
  region.posesIndex.clear();
  region.FillPossesIndexList();
  std::set<int> drawn;
  for (int i = 0; i < points; ++i) drawn.insert(region.GetRandomPoseIndex());
  EXPECT_EQ(static_cast<int>(drawn.size()), points) << "no point twice before the pool runs dry";

  // Both objects are out, holding points 2 and 5: the refilled pool skips them.
  Reward("Level 1 Treasure Box").poseIndexOfRewardObject = 2;
  Reward("Level 1 Money Bag").poseIndexOfRewardObject = 5;
  std::set<int> refilled;
  // The loop above used up the pool, so the first draw here refills it. With 8 points, 2 of them
  // held, exactly 6 draws must give 6 different indices; one more would start another refill.
  for (int i = 0; i < points - 2; ++i) refilled.insert(region.GetRandomPoseIndex());
  EXPECT_EQ(static_cast<int>(refilled.size()), points - 2);
  EXPECT_FALSE(refilled.count(2));
  EXPECT_FALSE(refilled.count(5));
}

TEST_F(RewardTest, ASecondInterstitialIsShownAfterTheFirstOneClosed) {
  BootWithRewards();
  ads().settings().automatic = true;
  for (int shown = 1; shown <= 2; ++shown) {
    SCOPED_TRACE(shown);
    // Shortens the countdown to a second instead of playing through its full length. Automatic
    // mode then closes the advert without help from the test.
    gm().timeRemaining = 1;
    // The log is not cleared between rounds, so the expected totals are 1 and then 2.
    ASSERT_TRUE(RunUntil(200, [&] { return Count("interstitial show") == shown; }));
    ASSERT_TRUE(RunUntil(60 * 8, [&] { return Count("interstitial closed") == shown; }));
    // The handler asks for the next one as soon as one closes.
    ASSERT_TRUE(RunUntil(60 * 2, [&] {
      return adManager().interstitialAd && adManager().interstitialAd->IsLoaded();
    }));
  }
  EXPECT_EQ(adManager().showCount, 2);
}

TEST_F(RewardTest, OutOfCashVideoPaysThroughTheSamePath) {
  BootWithRewards();
  // With nothing to spend, standing at the site's pay point opens the out-of-cash panel instead of
  // paying.
  economy().UpdateEconomyValues(0);
  auto* site = Object("Round Rockets Site")->GetComponent<PropertyBase>();
  PlaceAvatar(site->PayPoint()->transform().position());
  ASSERT_TRUE(RunUntil(120, [&] { return Shown(ui().outOfCash); }));
  EXPECT_TRUE(ui().outOfCash_RV_Btn->interactable);
  EXPECT_TRUE(basic().stopPlayer);

  ASSERT_TRUE(Press("Out Of Cash RV Button"));
  EXPECT_EQ(prefs().GetInt("RewardTypePref"), 2);
  EXPECT_EQ(Count("rewarded show"), 1);
  // This event is reported at the press, before the video has earned anything, unlike the money
  // bag's, which is checked after the payout.
  EXPECT_EQ(Reports("RV_OutOfCash_Rewarded"), 1);
  EXPECT_FALSE(Shown(ui().outOfCash)) << "the panel closes at once";
  // Off the pay point, so that standing there plays no part in what the end of the video brings.
  PlaceAvatar(avatar().transform().position() + engine::Vec3{0, 0, -12});

  WatchToTheEnd();
  EXPECT_FALSE(basic().stopPlayer) << "the avatar may walk again";
  EXPECT_TRUE(Shown(ui().giftCashUI));
  EXPECT_EQ(ui().cashTextElement->text(), "500");
  ASSERT_TRUE(Press("Gift Cash Claim Button"));
  EXPECT_FLOAT_EQ(economy().currentMoney, 500);
}

TEST_F(RewardTest, FreshParkHasARewardObjectInLevelOnesAreaSeventySecondsIn) {
  BootPlaying();
  auto out = [&] {
    std::vector<nlohmann::json> level1;
    // Held in a named variable because the loop walks a reference into it; a temporary dump would
    // be destroyed before the first pass in C++ before C++23.
    const nlohmann::json dump = host_->DumpState("t");
    for (const auto& o : dump["rewards"]["objects"])
      if (o["active"].get<bool>()) level1.push_back(o);
    return level1;
  };
  // Now() already includes the boot and settling time, so this runs up to second 59, and the 11 s
  // below lead to second 70.
  RunFor(59 - Now());
  EXPECT_TRUE(out().empty()) << "nothing before 60 s";
  RunFor(11);
  const auto level1 = out();
  ASSERT_FALSE(level1.empty());
  for (const auto& o : level1) {
    SCOPED_TRACE(o.dump());
    EXPECT_EQ(o["name"].get<std::string>().rfind("Level 1 ", 0), 0u);
    const float x = o["position"][0], z = o["position"][2];
    EXPECT_TRUE(x > -42 && x < 42 && z > -14 && z < 22) << "inside level 1's fences";
  }
}

TEST_F(RewardTest, PlacementPointsAndStartSpotsLieOnOpenGround) {
  BootPlaying();
  std::vector<engine::Vec3> blocked;
  // Passing true takes in switched-off objects as well, so trees, sites and rewards that are not
  // out yet are measured too.
  for (auto* tree : engine().FindObjectsOfType<TreeClass>(true))
    blocked.push_back(tree->transform().position());
  for (auto* site : engine().FindObjectsOfType<PropertyBase>(true))
    blocked.push_back(site->transform().position());
  std::vector<engine::GameObject*> spots;
  for (auto* region : engine().FindObjectsOfType<AdRegionChecker>(true))
    for (auto* point : region->gameObject().children()) spots.push_back(point);
  for (auto* reward : engine().FindObjectsOfType<RewardObject>(true))
    spots.push_back(reward->Container());
  // Without this, an empty list would skip the loop and the test would pass having checked
  // nothing.
  ASSERT_FALSE(spots.empty());
  for (auto* spot : spots) {
    SCOPED_TRACE(spot->name());
    const engine::Vec3 p = spot->transform().position();
    // Measured on the ground plane only; a difference in height does not count as distance.
    for (const engine::Vec3& b : blocked)
      EXPECT_GT(std::hypot(p.x - b.x, p.z - b.z), 5.0f) << "too near a tree or a build site";
    EXPECT_LT(std::fabs(p.x), 40.0f) << "inside the fences";
  }
}

// Looks at how the handler joins two separate notifications, closed and earned, into one payout.
// Some tests call its event methods directly to control their order, others go through the
// simulated adverts. The handler is looked up on each call, because a test may boot more than
// once.
class AdResponseTest : public RewardTest {
 protected:
  AdsRespnseHandle& handler() { return *AdsRespnseHandle::Instance(); }
};

TEST_F(AdResponseTest, RewardIsGivenOnceInTheFrameAfterBothNotificationsInEitherOrder) {
  for (bool earnFirst : {true, false}) {
    SCOPED_TRACE(earnFirst ? "earned, then closed" : "closed, then earned");
    BootWithRewards();
    prefs().SetInt("RewardTypePref", 2);
    // Taken after this round's boot, since netLog still holds the messages of the round before.
    const int loads = Count("rewarded load sim-test/rewarded");
    if (earnFirst)
      handler().RewardedAdEarnRewardEvent();
    else
      handler().RewardedAdCloseEvent();
    Frame();
    EXPECT_FALSE(Shown(ui().giftCashUI));
    if (earnFirst)
      handler().RewardedAdCloseEvent();
    else
      handler().RewardedAdEarnRewardEvent();
    // The second notification only completes the pair. The payout follows in the handler's next
    // frame, so nothing may show before Frame runs.
    EXPECT_FALSE(Shown(ui().giftCashUI));
    Frame();
    EXPECT_TRUE(Shown(ui().giftCashUI));
    ui().giftCashUI->SetActive(false);
    // The panel was hidden by hand, so a handler that kept its two flags set would open it again
    // during these 2 s.
    RunFor(2);
    EXPECT_FALSE(Shown(ui().giftCashUI)) << "once per video";
    EXPECT_EQ(Count("rewarded load sim-test/rewarded"), loads + 1);
    EXPECT_FALSE(handler().isAdClose);
    EXPECT_FALSE(handler().isRewardAdCompleted);
  }
}

TEST_F(AdResponseTest, SkippedVideoPaysNothingAndANewOneIsLoaded) {
  BootWithRewards();
  prefs().SetInt("RewardTypePref", 2);
  adManager().ShowRewardedAd();
  ASSERT_TRUE(ads().Close());
  const int loads = Count("rewarded load sim-test/rewarded");
  // After a close, the handler leaves this long for a late reward. Only when the time is up does
  // it give the video up, clear the flag and ask for the next one.
  RunFor(AdsRespnseHandle::kLateRewardSeconds + 0.1);
  EXPECT_FALSE(Shown(ui().giftCashUI));
  EXPECT_EQ(Count("rewarded load sim-test/rewarded"), loads + 1) << "the watch buttons work again";
  EXPECT_FALSE(handler().isAdClose);

  // The next video pays when it has closed, not the moment it has earned.
  ASSERT_TRUE(ads().ResolveLoad(engine::AdFormat::Rewarded, true));
  adManager().ShowRewardedAd();
  ASSERT_TRUE(ads().Earn());
  RunFor(0.5);
  EXPECT_FALSE(Shown(ui().giftCashUI));
  ASSERT_TRUE(ads().Close());
  Frame();
  Frame();
  EXPECT_TRUE(Shown(ui().giftCashUI));
}

TEST_F(AdResponseTest, IntervalTimerShowsAnInterstitialEveryPeriodOnlyWhenSwitchedOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "timer on" : "timer off");
    netLog.clear();
    std::vector<double> shows;
    // This test calls Boot itself, so it must clear away the former run and its saved files here,
    // as BootPlaying does for the others.
    if (engine_) {
      Drop();
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_);
    }
    Boot([&](engine::Engine& e) {
      auto* h = e.FindObjectOfType<AdsRespnseHandle>(true);
      // Written in the start callback, so the handler has these values from its first frame on.
      h->isTimeBaseAd = on;
      h->timeForAd = 60;
      h->durrantionOfLoadAd = 10;
      e.GetSystem<engine::PlatformServices>().simulatedAds()->listener =
          [&](const std::string& what) {
            if (what == "interstitial show") shows.push_back(Now());
          };
    });
    // Long enough for shows at 60 and 120 s but not for a third at 180 s, and well short of the
    // countdown's 220 s, so its interstitial cannot mix in.
    RunFor(125);
    if (on) {
      ASSERT_EQ(shows.size(), 2u);
      EXPECT_NEAR(shows[0], 60, 0.05);
      EXPECT_NEAR(shows[1], 120, 0.05);
    } else {
      EXPECT_TRUE(shows.empty()) << "only the countdown shows them, at 220 s";
    }
  }
}
