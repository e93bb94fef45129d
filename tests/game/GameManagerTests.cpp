// The game manager's start-up sequence, the interstitial countdown and its small services, on
// the real Game scene.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillorAdManage.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/player/CameraFollowScript.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

namespace {

// Keeps the first time something was seen: Mark can be called every frame, and calls after the
// first change nothing. An event that never happens leaves -1, which then fails the timing checks.
struct Moment {
  double at = -1;
  void Mark(double now) {
    if (at < 0) at = now;
  }
};

}  // namespace

class GameManagerTest : public GameFixture {
 protected:
  // These accessors dereference the current instance on each call, so they need Boot first, and
  // after a second Boot in one test they are looked up afresh.
  GameManager& gm() { return *GameManager::Instance(); }
  UIManager& ui() { return *UIManager::Instance(); }
  ReferenceManager& refs() { return *ReferenceManager::Instance(); }
  std::vector<std::string> Analytics() { return services().localAnalytics()->events(); }
  int InterstitialShows() { return QuillorAdManage::Instance()->showCount; }
};

TEST_F(GameManagerTest, StartUpSequenceRunsOnItsTimings) {
  Boot();
  Moment hud, loadingOff, loaded, initiated, sounds, rewards;
  EXPECT_TRUE(Object("Loading Screen")->activeSelf());
  // 61 s of frames, one second more than the latest event checked below, at 60 s.
  for (int i = 0; i < 61 * 60; ++i) {
    Frame();
    double now = Now();
    if (refs().UICanvas->activeSelf()) hud.Mark(now);
    if (!Object("Loading Screen")->activeSelf()) loadingOff.Mark(now);
    if (!Analytics().empty()) loaded.Mark(now);
    if (gm().allInitiated) initiated.Mark(now);
    if (refs().Sounds->activeSelf()) sounds.Mark(now);
    if (refs().RewardedVideoObjects->activeSelf()) rewards.Mark(now);
    if (i == 1) {
      EXPECT_FALSE(gm().allInitiated) << "the start-up window is open";
    }
  }
  // Times are measured from the first frame (t = 1/60).
  EXPECT_NEAR(hud.at, 2.5 + kFrame, 0.02);
  // Both marks store the same `now` when they fall in one frame, so 1e-9 demands the same frame;
  // one frame apart would already differ by 0.0167. The 0.02 used elsewhere allows about one frame
  // of slip.
  EXPECT_NEAR(loadingOff.at, hud.at, 1e-9);
  EXPECT_NEAR(loaded.at, 2.7 + kFrame, 0.02);
  EXPECT_NEAR(initiated.at, 3 + kFrame, 0.02);
  EXPECT_NEAR(sounds.at, initiated.at, 1e-9);
  EXPECT_NEAR(rewards.at, 60 + kFrame, 0.02);
  EXPECT_EQ(Analytics(), (std::vector<std::string>{"Game_Loaded", "Level Number_1_Started"}));
  EXPECT_EQ(ui().satisfactionText->text(), "0 %");
  EXPECT_EQ(prefs().GetInt("once"), 1);
  EXPECT_EQ(prefs().GetInt("Axe1") + prefs().GetInt("Axe2") + prefs().GetInt("Axe3"), 3);
  auto* follow = refs().playerCam->GetComponent<CameraFollowScript>();
  EXPECT_EQ(gm().camInitialDistance, follow->distance);
  EXPECT_EQ(gm().startFoVValue, refs().playerCam->GetComponent<engine::Camera>()->fieldOfView);
}

TEST_F(GameManagerTest, AvatarChoiceFollowsSelectCh) {
  for (int choice : {0, 1}) {
    SCOPED_TRACE(choice);
    Boot();
    // Set after the scene is loaded but before its first frame. The 2.6 s then pass the 2.5 s step
    // at which the HUD comes up.
    gm().selectCh = choice;
    RunFor(2.6);
    auto* chosen = choice == 1 ? refs().malePlayer.get() : refs().femalePlayer.get();
    auto* other = choice == 1 ? refs().femalePlayer.get() : refs().malePlayer.get();
    EXPECT_TRUE(chosen->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(refs().player.get(), chosen);
    EXPECT_EQ(refs().playerCam->GetComponent<CameraFollowScript>()->target.get(), chosen);
    EXPECT_EQ(ui().progressCanvas.get(),
              choice == 1 ? refs().maleprogressCanvas.get() : refs().femaleprogressCanvas.get());
  }
}

TEST_F(GameManagerTest, FirstInterstitialComes220SecondsInWithANoticeForTheLastThree) {
  Boot();
  Moment notice, shown;
  std::string firstNotice;
  // Stops at the first show, with 225 s as the bound, so a missing advert fails the checks below
  // instead of looping on.
  for (int i = 0; i < 225 * 60 && shown.at < 0; ++i) {
    Frame();
    // The text is taken only in the frame the notice first appears, before the countdown can
    // change it.
    if (refs().AdObject->activeSelf() && notice.at < 0) {
      notice.Mark(Now());
      firstNotice = ui().timeText->text();
    }
    if (InterstitialShows() > 0) shown.Mark(Now());
  }
  EXPECT_NEAR(shown.at, 220 + kFrame, 0.05);
  EXPECT_NEAR(shown.at - notice.at, 3.0, 0.05);
  EXPECT_EQ(firstNotice, "Ad will show after 3 seconds");
  EXPECT_FALSE(refs().AdObject->activeSelf()) << "the notice goes when the advert is asked for";
  EXPECT_EQ(ui().timeText->text(), "");
  // The loop ended in the very frame the show was seen, so the restarted countdown can be compared
  // exactly, before another frame reduces it.
  EXPECT_EQ(gm().timeRemaining, GameManager::kInterstitialInterval);
  EXPECT_TRUE(gm().timerIsRunning);
}

TEST_F(GameManagerTest, DelaysPushTheCountdownBackButNeverBeyondItsLength) {
  Boot();
  Frame();
  struct Case {
    float before, after;
  };
  // A delay adds 60 s and is capped at 220: 70 becomes 130, while 200 would become 260 and is cut
  // to 220. Zero still counts as running and gives 60; a negative value is left alone. No frame
  // runs in between, so the countdown itself takes nothing off.
  for (Case c : {Case{70, 130}, Case{200, 220}, Case{0, 60}, Case{-0.5f, -0.5f}}) {
    gm().timeRemaining = c.before;
    gm().DelayTheTimeToShowInterstitialAd();
    EXPECT_FLOAT_EQ(gm().timeRemaining, c.after) << c.before;
  }
  gm().timeRemaining = 12;
  gm().ResetTimerAtInterstitialAdClose();
  EXPECT_EQ(gm().timeRemaining, 220);
}

TEST_F(GameManagerTest, DelayWhileTheNoticeShowsLeavesItUntilTheCountdownEnds) {
  Boot();
  Frame();
  // Below the three-second mark, so the next frame puts the notice up. The delay then lifts about
  // 2.18 to 62.18, and ten seconds later some 52.2 s remain, which the 60 s bound further down
  // covers.
  gm().timeRemaining = 2.2f;
  Frame();
  ASSERT_TRUE(refs().AdObject->activeSelf());
  std::string text = ui().timeText->text();
  gm().DelayTheTimeToShowInterstitialAd();
  RunFor(10);
  EXPECT_TRUE(refs().AdObject->activeSelf());
  EXPECT_EQ(ui().timeText->text(), text);
  ASSERT_TRUE(RunUntil(60 * 60, [&] { return InterstitialShows() > 0; }));
  EXPECT_FALSE(refs().AdObject->activeSelf());
}

TEST_F(GameManagerTest, MenuTabsAndPanelFlags) {
  Boot();
  // Two establishments with fuel tanks, one of them inactive.
  auto& a = engine().CreateObject("Test Ride A");
  auto& b = engine().CreateObject("Test Ride B");
  // The handler in AllDPH and the EnergyProvider sit on the same object, and both flags start true
  // so that a reset can be told from no change.
  for (auto* o : {&a, &b}) {
    gm().AllDPH.push_back(&o->AddComponent<DonePropertyHandler>());
    o->AddComponent<EnergyProvider>().upgradeMenuOpen = true;
  }
  b.SetActive(false);
  // The menu's tabs, as the menu will have them.
  for (const char* n : {"fuelActive", "fuelInactive", "fuelMenu", "upgradeActive",
                        "upgradeInactive", "upgradeMenu"}) {
    auto& o = engine().CreateObject(n);
    engine::Ref<engine::GameObject>* slot =
        std::string(n) == "fuelActive"        ? &ui().fuelActive
        : std::string(n) == "fuelInactive"    ? &ui().fuelInactive
        : std::string(n) == "fuelMenu"        ? &ui().fuelMenu
        : std::string(n) == "upgradeActive"   ? &ui().upgradeActive
        : std::string(n) == "upgradeInactive" ? &ui().upgradeInactive
                                              : &ui().upgradeMenu;
    *slot = &o;
  }
  // The fuel tab is opened first so that UpgradeMenu has something to switch off; each tab has an
  // active and an inactive object besides its menu.
  gm().FuelMenu();
  gm().UpgradeMenu();
  EXPECT_TRUE(ui().upgradeMenu->activeSelf());
  EXPECT_FALSE(ui().fuelMenu->activeSelf());
  EXPECT_TRUE(ui().upgradeActive->activeSelf());
  EXPECT_FALSE(ui().upgradeInactive->activeSelf());
  EXPECT_FALSE(ui().fuelActive->activeSelf());
  EXPECT_TRUE(ui().fuelInactive->activeSelf());

  gm().StartCoroutine(gm().ResetPanelVariables(0));
  EXPECT_TRUE(a.GetComponent<EnergyProvider>()->upgradeMenuOpen) << "not before the next frame";
  Frame();
  EXPECT_FALSE(a.GetComponent<EnergyProvider>()->upgradeMenuOpen);
  EXPECT_TRUE(b.GetComponent<EnergyProvider>()->upgradeMenuOpen) << "inactive ones keep it";
}

TEST_F(GameManagerTest, LevelUpCameraMoveZoomsAndComesBack) {
  Boot();
  RunFor(3);
  auto* follow = refs().playerCam->GetComponent<CameraFollowScript>();
  auto* cam = refs().playerCam->GetComponent<engine::Camera>();
  const float fov = cam->fieldOfView;
  // Moved off its starting value, so that the return to camInitialDistance below proves a restore.
  follow->distance = 30;
  gm().CamGoUpForSomeTimeAnim();
  EXPECT_TRUE(gm().moveCamForAnim);
  RunFor(1);
  EXPECT_GT(cam->fieldOfView, 69);
  // 4.1 s after the move began, just past GetBack at 4 s.
  RunFor(3.1);
  EXPECT_FALSE(gm().moveCamForAnim);
  EXPECT_EQ(follow->distance, gm().camInitialDistance);
  EXPECT_EQ(follow->changeAngle, 3);
  RunFor(2);  // the return starts 1 s after GetBack and takes 0.8 s
  EXPECT_NEAR(cam->fieldOfView, fov, 0.5f);

  // A second move within 4 s of the first runs GetBack twice; each restores the framing.
  gm().CamGoUpForSomeTimeAnim();
  // Counted from the first move, the second starts at 2 s. The first GetBack comes at 4 s and is
  // checked at 4.1; the distance is then disturbed again, and only the second GetBack, at 6 s, can
  // have restored it by 6.1.
  RunFor(2);
  gm().CamGoUpForSomeTimeAnim();
  RunFor(2.1);
  EXPECT_FALSE(gm().moveCamForAnim) << "the first GetBack ends the move";
  follow->distance = 30;
  RunFor(2);
  EXPECT_EQ(follow->distance, gm().camInitialDistance);
}

TEST_F(GameManagerTest, EnablePlayerFlashesTheJoystickAndLeavesItOn) {
  Boot();
  RunFor(3);
  auto stick = refs().JoyStick;
  gm().EnablePlayerAtPanelOpenOrClose();
  gm().EnablePlayerAtPanelOpenOrClose();  // two runs overlap harmlessly
  EXPECT_FALSE(stick->activeSelf());
  RunFor(0.5);
  // activeInHierarchy also requires every parent to be active, so the stick is really usable and
  // not just switched on itself.
  EXPECT_TRUE(stick->activeInHierarchy());
}
