// The flying cash bricks and the HUD cash box shake, on the real Game scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/building/DonePropertyHandler.h"
#include "game/cash/CashObjMover.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/cash/JerkEffect.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

// Starts with a built ride, then follows single bricks from launch until they destroy themselves,
// and finally the shake of the cash box. A brick no longer exists once it has landed, so the tests
// keep its last position frame by frame.
class CashEffectsTest : public GameFixture {
 protected:
  void SetUp() override {
    // The base must be set up first, as Boot() depends on it. The 3.5 s afterwards take the ride
    // past its pop-in.
    GameFixture::SetUp();
    Boot([](engine::Engine& e) { e.prefs().SetInt("Joystick Arcade Site", 1); });
    RunFor(3.5);
    dph_ = Object("Joystick Arcade")->GetComponent<DonePropertyHandler>();
    area_ = dph_->Pile();
  }
  // A brick from `templ` at `from`, configured by `setup` before it is sent.
  engine::GameObject& Send(engine::GameObject& templ, engine::Vec3 from,
                           const std::function<void(CashObjMover&)>& setup) {
    // The wait, duration and target are filled in before the copy is switched on, so the mover has
    // them from its first frame. The returned reference dies with the brick, which is why callers
    // wrap it in a Ref.
    engine::GameObject& b = engine().Instantiate(templ, from, engine::Quat{});
    setup(*b.GetComponent<CashObjMover>());
    b.SetActive(true);
    return b;
  }
  DonePropertyHandler* dph_ = nullptr;
  CollectionAreaScript* area_ = nullptr;
};

TEST_F(CashEffectsTest, DepositBrickLandsOnItsSlotInASecondAndGoes) {
  dph_->CashAnimDeducting();
  engine::GameObject* slot = area_->cashObjectsFromPile[0].get();
  EXPECT_TRUE(slot->activeSelf()) << "the pile shows the brick at once";
  // The Ref turns false when the brick is destroyed, and that is how the tests notice the landing.
  engine::Ref<engine::GameObject> brick(engine().Find("Cash Brick"));
  ASSERT_TRUE(brick);
  const engine::Vec3 start = brick->transform().position();
  EXPECT_LT(engine::Distance(start, dph_->transform().position()), 1e-4f);
  RunFor(0.5);
  ASSERT_TRUE(brick);
  const engine::Vec3 mid = brick->transform().position();
  // Halfway through a one-second flight a straight path would be at the midpoint; the brick has to
  // be at least half a unit above it.
  const engine::Vec3 straight = engine::Lerp(start, slot->transform().position(), 0.5f);
  EXPECT_GT(mid.y, straight.y + 0.5f) << "it flies along an arc";
  engine::Vec3 last{};
  ASSERT_TRUE(RunUntil(70, [&] {
    if (brick) last = brick->transform().position();
    return !brick;
  }));
  EXPECT_LT(engine::Distance(last, slot->transform().position()), 1e-4f);
  // The fixture used up 3.5 s, so the flight has about 1.1 s, the half second above included.
  EXPECT_LT(Now(), 3.5 + 1.1);
}

TEST_F(CashEffectsTest, HudBricksEndUnderTheCashBoxInFrontOfTheCamera) {
  area_->cashObjectsFromPile[0]->SetActive(true);
  // Without takings the collection would send no brick at all.
  dph_->cashProduced = 10;
  area_->GetAndUpdateCashProduced();
  engine::Ref<engine::GameObject> brick(engine().Find("HUD Cash Brick"));
  ASSERT_TRUE(brick);
  auto* cam = ReferenceManager::Instance()->playerCam->GetComponent<engine::Camera>();
  engine::Vec3 last{};
  ASSERT_TRUE(RunUntil(60, [&] {
    if (brick) last = brick->transform().position();
    return !brick;
  }));
  // Where the cash box's pivot is on the screen.
  auto* rect = UIManager::Instance()->cashBox->GetComponent<engine::RectTransform>();
  const engine::Vec2 screen{static_cast<float>(cam->pixelWidth()),
                            static_cast<float>(cam->pixelHeight())};
  engine::Canvas* canvas = rect->canvas();
  // Applying the placement to (0, 0) gives the pivot in canvas units, and the scale factor turns
  // those into screen pixels. The brick's last position is projected to pixels as well, so the two
  // can be compared.
  const engine::Vec2 box = rect->Placement(canvas->CanvasSize(screen)).toCanvas.Apply({0, 0}) *
                           canvas->ScaleFactor(screen);
  const engine::Vec3 seen = cam->WorldToScreenPoint(last);
  EXPECT_NEAR(seen.x, box.x + area_->cashBoxOffSet.x, 1);
  EXPECT_NEAR(seen.y, box.y + area_->cashBoxOffSet.y, 1);
  // The offset's z is no screen distance but how far in front of the camera the brick ends.
  EXPECT_NEAR(seen.z, area_->cashBoxOffSet.z, 1e-3f);
}

TEST_F(CashEffectsTest, BrickIsGoneAfterThreeSecondsEvenBeforeItArrives) {
  auto& templ = *ReferenceManager::Instance()->cashObj3DForUI;
  const engine::Vec3 target{50, 0, 50};
  engine::Ref<engine::GameObject> late(&Send(templ, {0, 1, 0}, [&](CashObjMover& m) {
    m.waitToStartTime = 2.8f;
    m.timeToLerp = 0.45f;
    m.endPosVector = target;
  }));
  // A wait of 2.8 s and a flight of 0.45 s would end at 3.25 s, so the three-second limit cuts the
  // brick off while it is still well short of the target.
  const double sent = Now();
  engine::Vec3 last{};
  ASSERT_TRUE(RunUntil(240, [&] {
    if (late) last = late->transform().position();
    return !late;
  }));
  EXPECT_NEAR(Now() - sent, 3, 0.05);
  EXPECT_GT(engine::Distance(last, target), 10) << "it had not arrived";
}

TEST_F(CashEffectsTest, BrickStartingInLineWithItsTargetStillFlies) {
  // Arrival goes by progress, so a brick that starts with the target's x is not dropped at once.
  auto& templ = *ReferenceManager::Instance()->cashObj3D;
  // Start and target share x = 5 and differ only in z, 10 against 20. After 0.25 s of a 0.5 s
  // flight the brick should be near z = 15.
  const engine::Vec3 target{5, 0, 20};
  engine::Ref<engine::GameObject> b(&Send(templ, {5, 0, 10}, [&](CashObjMover& m) {
    m.timeToLerp = 0.5f;
    m.endPosVector = target;
  }));
  RunFor(0.25);
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->transform().position().z, 15, 0.5f);
  engine::Vec3 last{};
  ASSERT_TRUE(RunUntil(40, [&] {
    if (b) last = b->transform().position();
    return !b;
  }));
  EXPECT_LT(engine::Distance(last, target), 1e-4f);
}

TEST_F(CashEffectsTest, CashBoxShakesBackAndForthWhileEnabled) {
  auto& box = *UIManager::Instance()->cashBox;
  auto* rect = box.GetComponent<engine::RectTransform>();
  auto* jerk = box.GetComponent<JerkEffect>();
  const engine::Vec2 rest = rect->anchoredPosition;
  jerk->SetEnabled(true);
  // Within each 0.14 s the box visits both ends; it keeps doing so.
  for (int round = 0; round < 3; ++round) {
    // The extremes are gathered afresh each round, so a shake that had stopped after the first
    // would be caught.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 9; ++i) {
      Frame();
      minX = std::min(minX, rect->anchoredPosition.x);
      maxX = std::max(maxX, rect->anchoredPosition.x);
      minY = std::min(minY, rect->anchoredPosition.y);
      maxY = std::max(maxY, rect->anchoredPosition.y);
    }
    // The ends are checked with a margin of 25, because a frame rarely falls exactly on the
    // turning point. Reaching both sides shows the box really travels, while the y checks keep it
    // between the two positions.
    EXPECT_LT(minX, JerkEffect::kJerkPosition.x + 25) << round;
    EXPECT_GT(maxX, rest.x - 25) << round;
    EXPECT_LE(minX, maxX);
    EXPECT_GE(minY, std::min(rest.y, JerkEffect::kJerkPosition.y) - 1e-3f);
    EXPECT_LE(maxY, std::max(rest.y, JerkEffect::kJerkPosition.y) + 1e-3f);
    RunFor(3);
  }
  jerk->SetEnabled(false);
  // Disabling puts the box back at once, before another frame runs, so a shake stopped midway
  // leaves no offset behind.
  EXPECT_EQ(rect->anchoredPosition, rest);
  RunFor(0.3);
  EXPECT_EQ(rect->anchoredPosition, rest) << "the shake stopped";
}
