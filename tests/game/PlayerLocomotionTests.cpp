// The avatar's locomotion on the real Game scene: joystick input, run speed by park level, the
// "moving" flag payments wait on, and standing still when told to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "game/player/JoystickMapping.h"
#include "game/player/VariableJoystick.h"
#include "tests/game/PlayerTestScene.h"

using namespace fairground;
using fairground::testing::PlayerScene;

namespace {
constexpr int kSpeed = engine::Animator::ParameterId("Speed");
}

class PlayerLocomotionTest : public PlayerScene {};

TEST_F(PlayerLocomotionTest, DiagonalInputIsNoFasterThanStraight) {
  BootPlaying(0);
  float speeds[2], ground[2];
  const engine::Vec2 inputs[2] = {{1, 0}, {1, 1}};
  for (int i = 0; i < 2; ++i) {
    PlaceAvatar({0, 0.05f, 0});
    Joystick(inputs[i]);
    Step(100);
    speeds[i] = anim().GetFloat(kSpeed);
    ground[i] = flatVelocity().Length();
    Joystick({});
    Step(100);
  }
  EXPECT_NEAR(speeds[0], 0.6f, 1e-3f) << "level 0 runs at 0.6";
  EXPECT_NEAR(speeds[1], speeds[0], 1e-4f);
  EXPECT_GT(ground[0], 1.0f) << "root motion walks the avatar";
  EXPECT_NEAR(ground[1], ground[0], 0.05f);
}

TEST_F(PlayerLocomotionTest, RunSpeedFollowsTheStoredParkLevelAtStart) {
  struct Case {
    int level;
    float runSpeed;
  };
  // From the third level on the avatar keeps the scene's run speed (assets/player.json: 1.0).
  for (Case c : {Case{0, 0.6f}, Case{1, 0.72f}, Case{2, 1.0f}, Case{5, 1.0f}}) {
    SCOPED_TRACE(c.level);
    BootPlaying(c.level);
    EXPECT_FLOAT_EQ(move().runSpeed, c.runSpeed);
    EXPECT_FLOAT_EQ(move().speedSeeker, c.runSpeed);
    Joystick({0, 1});
    Step(120);
    EXPECT_NEAR(anim().GetFloat(kSpeed), c.runSpeed, 2e-3f);
    Joystick({});
  }
}

TEST_F(PlayerLocomotionTest, ReachingTheThirdLevelDuringPlayKeepsTheSecondLevelsSpeed) {
  BootPlaying(1);
  prefs().SetInt("levelNumber", 2);
  move().AdjustPlayerRunSpeed();
  EXPECT_FLOAT_EQ(move().runSpeed, 0.72f);
}

TEST_F(PlayerLocomotionTest, MovingFlagNeedsASpeedAbovePointFour) {
  BootPlaying(0);  // run speed 0.6: the speed is 0.6 x the push
  struct Case {
    float push;
    bool moving;
  };
  for (Case c :
       {Case{1, true}, Case{0.7f, true}, Case{0.66f, false}, Case{0.5f, false}, Case{0, false}}) {
    SCOPED_TRACE(c.push);
    PlaceAvatar({0, 0.05f, 0});
    Joystick({0, c.push});
    Step(3);
    EXPECT_EQ(move().playerMoving, c.moving) << "speed " << move().speed;
  }
  // Letting go: the flag drops as soon as the speed falls to 0.4 or below.
  Joystick({0, 1});
  Step(10);
  ASSERT_TRUE(move().playerMoving);
  // The physics step reads the axes of the frame before, so the flag drops one frame later.
  Joystick({});
  Step(2);
  EXPECT_FALSE(move().playerMoving);
}

TEST_F(PlayerLocomotionTest, StopPlayerHoldsTheAvatarWhileTheJoystickIsHeld) {
  BootPlaying(0);
  Joystick({0, 1});
  Step(80);
  ASSERT_GT(anim().GetFloat(kSpeed), 0.5f);
  const float headingBefore = yaw();
  const engine::Vec3 directionBefore = basic().GetLastDirection();

  basic().stopPlayer = true;
  Joystick({0, -1});  // back the other way: it must not turn round
  Step(150);
  EXPECT_EQ(basic().v, 0);
  EXPECT_LT(anim().GetFloat(kSpeed), 0.01f);
  EXPECT_LT(flatVelocity().Length(), 0.05f);
  EXPECT_GT(engine::Dot(basic().GetLastDirection().Normalized(), directionBefore.Normalized()),
            0.999f);
  EXPECT_LT(std::fabs(engine::DeltaAngle(headingBefore, yaw())), 5.0f);

  basic().MovePlayerAgain();
  Step(60);
  EXPECT_GT(anim().GetFloat(kSpeed), 0.3f) << "walks once freed";
  EXPECT_GT(std::fabs(engine::DeltaAngle(headingBefore, yaw())), 10.0f) << "and turns";
}

TEST_F(PlayerLocomotionTest, TheAvatarWalksWhereTheJoystickPointsSeenFromTheCamera) {
  BootPlaying(2);
  const engine::Vec3 start = avatar().transform().position();
  engine::Vec3 camForward = ReferenceManager::Instance()->playerCam->transform().forward();
  camForward.y = 0;
  Joystick({0, 1});
  Step(100);
  engine::Vec3 moved = avatar().transform().position() - start;
  moved.y = 0;
  EXPECT_GT(moved.Length(), 2.0f);
  EXPECT_GT(engine::Dot(moved.Normalized(), camForward.Normalized()), 0.9f);
  EXPECT_NEAR(avatar().transform().position().y, start.y, 0.1f) << "stays on the ground";
  EXPECT_TRUE(basic().IsGrounded());
}

TEST_F(PlayerLocomotionTest, TheAvatarPressedAgainstAWallStillTurnsWhereTheStickPoints) {
  // Sliding along a wall must not spin the body: it faces the stick's way once that leads off.
  BootPlaying(2);
  const engine::Vec3 at = avatar().transform().position();
  auto& wall = engine().CreateObject("Test Wall");
  wall.transform().SetPosition({at.x, 1, at.z - 1.5f});
  wall.AddComponent<engine::BoxCollider>().size = {30, 2, 0.3f};
  const engine::GameObject* camera = basic().playerCamera.get();
  Joystick(JoystickAxesTowards(camera, {0.3f, 0, -1}));  // into the wall, a little to the east
  Step(150);
  ASSERT_LT(avatar().transform().position().z, at.z - 0.9f) << "it reached the wall";
  const engine::Vec3 away{1, 0, 0.2f};
  Joystick(JoystickAxesTowards(camera, away));
  Step(75);
  const float wanted = std::atan2(away.x, away.z) * engine::kRad2Deg;
  EXPECT_LT(std::fabs(engine::DeltaAngle(wanted, yaw())), 5.0f);
}

// The ground probe reaches 0.2 below the feet and covers the collider's whole footprint, not just
// the point under its centre: an avatar whose centre hangs past a ledge still stands on it.
TEST_F(PlayerLocomotionTest, GroundedMeansSomethingWithinReachUnderTheFootprint) {
  BootPlaying(0);
  const float r = basic().colExtents.x;
  ASSERT_GT(r, 0.1f);
  // A crate 3 m high whose top face ends at x = 10; the park's ground is far below it.
  auto& crate = engine().CreateObject("Test Crate");
  crate.transform().SetPosition({8, 1.5f, 0});
  crate.AddComponent<engine::BoxCollider>().size = {4, 3, 4};
  struct Case {
    const char* story;
    engine::Vec3 feet;
    bool grounded;
  };
  for (Case c : {
           Case{"on the park's ground", {0, 0.02f, 0}, true},
           Case{"0.15 above the ground", {0, 0.15f, 0}, true},
           Case{"0.3 above the ground", {0, 0.3f, 0}, false},
           Case{"in the air", {0, 2, 0}, false},
           Case{"on the crate", {9, 3.02f, 0}, true},
           Case{"centre past the crate's edge, footprint on it", {10 + r * 0.5f, 3.02f, 0}, true},
           Case{"clear of the crate's edge", {10 + r * 1.5f, 3.02f, 0}, false},
       }) {
    SCOPED_TRACE(c.story);
    avatar().transform().SetPosition(c.feet);
    EXPECT_EQ(basic().IsGrounded(), c.grounded);
  }
}

TEST_F(PlayerLocomotionTest, JoystickDragGivesClampedAxesAndResets) {
  BootPlaying(0);
  auto& stickArea = *Object("Joystick");
  auto& joystick = *stickArea.GetComponent<VariableJoystick>();
  engine::PointerRouter router(engine());
  const engine::Vec2 screen{1080, 1920};  // the reference size: one canvas unit per pixel
  const engine::Vec2 press{540, 600};
  const float range = joystick.handleRange;
  auto& base = *Object("Joystick Base")->GetComponent<engine::RectTransform>();
  const engine::Vec2 rest = base.anchoredPosition;
  auto baseCentre = [&] { return base.ScreenRect(screen).center(); };
  const engine::Vec2 restCentre = baseCentre();
  // What the HUD draws of a widget: its width on the canvas and its groups' fade.
  const auto& hud = *Object("UICanvas")->GetComponent<engine::Canvas>();
  auto drawn = [&](const char* name) {
    std::vector<engine::GraphicPlacement> graphics;
    hud.CollectGraphics(hud.CanvasSize(screen), graphics);
    for (const auto& g : graphics)
      if (g.graphic->gameObject().name() == name)
        return engine::Vec2{g.placement.Bounds().width, g.alpha};
    ADD_FAILURE() << name << " is not drawn";
    return engine::Vec2{};
  };
  const engine::Vec2 restBase = drawn("Joystick Base"), restKnob = drawn("Joystick Stick");
  EXPECT_LT(restCentre.y, screen.y * 0.15f) << "at rest it waits low in the screen";

  router.PointerDown(press, screen);
  ASSERT_TRUE(joystick.pressed()) << "the free screen area catches the press";
  EXPECT_NEAR((baseCentre() - press).Length(), 0, 1e-3f) << "the base comes to the finger";
  EXPECT_EQ(joystick.knobOffset(), (engine::Vec2{0, 0}));
  // Under the finger base and knob are shown whole; at rest a faint, smaller hint.
  struct Shown {
    const char* part;
    engine::Vec2 rest;
  };
  for (Shown c : {Shown{"Joystick Base", restBase}, Shown{"Joystick Stick", restKnob}}) {
    SCOPED_TRACE(c.part);
    const engine::Vec2 held = drawn(c.part), rest = c.rest;
    EXPECT_NEAR(rest.x, held.x * joystick.restScale, 0.5f);
    EXPECT_FLOAT_EQ(held.y, 1);
    EXPECT_FLOAT_EQ(rest.y, joystick.restAlpha);
  }
  EXPECT_LT(joystick.restScale, 0.8f);
  EXPECT_LT(joystick.restAlpha, 0.8f);
  struct Case {
    engine::Vec2 drag;
    engine::Vec2 axes;  // the knob sits at axes x range on its base
  };
  for (Case c : {Case{{range * 0.5f, 0}, {0.5f, 0}}, Case{{0, -range}, {0, -1}},
                 Case{{range * 3, 0}, {1, 0}}, Case{{range, range}, {0.7071f, 0.7071f}}}) {
    router.PointerMove(press + c.drag, screen);
    EXPECT_NEAR(joystick.Horizontal(), c.axes.x, 1e-3f);
    EXPECT_NEAR(joystick.Vertical(), c.axes.y, 1e-3f);
    EXPECT_NEAR((joystick.knobOffset() - c.axes * range).Length(), 0, 0.2f);
    EXPECT_NEAR((baseCentre() - press).Length(), 0, 1e-3f) << "the base stays put";
  }
  // Keys add to the finger, clamped.
  Joystick({0.5f, -1});
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 1);
  EXPECT_NEAR(joystick.Vertical(), -0.2929f, 1e-3f);
  Joystick({});

  router.PointerUp(press, screen);
  EXPECT_EQ(joystick.Horizontal(), 0);
  EXPECT_EQ(joystick.Vertical(), 0);
  EXPECT_EQ(base.anchoredPosition, rest) << "let go, the joystick goes back to its place";
  EXPECT_NEAR((baseCentre() - restCentre).Length(), 0, 1e-3f);
  EXPECT_EQ(joystick.knobOffset(), (engine::Vec2{0, 0}));
  EXPECT_EQ(drawn("Joystick Base"), restBase) << "and waits there small and faint again";

  router.PointerDown(press, screen);
  router.PointerMove(press + engine::Vec2{range, 0}, screen);
  ASSERT_EQ(joystick.Horizontal(), 1);
  stickArea.SetActive(false);
  EXPECT_EQ(joystick.dragInput(), (engine::Vec2{0, 0})) << "switched off, it lets go";
}
