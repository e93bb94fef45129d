// Ride motion: the start and end bookkeeping of animated rides, the wheel and its hanging seats,
// the small per-frame movers, the passes that swing, drop and spin the parts, and on the real
// Game scene every ride's part moving while it runs and standing still at rest and without fuel.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/building/UpgradationData.h"
#include "game/visitors/BucketMotion.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/QueueStatus.h"
#include "game/visitors/FerrisWheel_Rotation.h"
#include "game/visitors/FerrisWheel_SeatsPos.h"
#include "game/visitors/RideMotion.h"
#include "game/visitors/RideProgress.h"
#include "game/visitors/RotateSwing.h"
#include "game/visitors/Rotator.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using engine::Quat;
using engine::Vec3;

namespace {

// Exercises the ride components at two scales. The RideScene tests build one establishment with a
// moving part in a bare engine, set the flags or call the event methods by hand in place of the
// work cycle, step fixed frames and read the transforms back. RideMotion is asked for its poses
// directly, without an engine. ParkRideTest boots the whole scene, fills the queues without
// visitors and lets the real work cycles run, using the Pirate Ship's cycle as the clock for all
// six rides. Components need a first frame before their state means anything, so most tests step
// once before they touch it.
constexpr double kFrame = 1.0 / 60.0;

// A looping pass with its start and end events, as the ride clips have.
std::shared_ptr<const engine::AnimatorController> PassController(float length = 2) {
  // The same text serves as the clip's length and as the time of RideEnd, so the end event sits
  // exactly on the loop point whatever length is asked for.
  const std::string l = std::to_string(length);
  auto result = engine::ParseAnimatorController(
      R"({"parameters": [], "clips": [{"name": "Pass", "length": )" + l +
          R"(, "loop": true, "events": [{"time": 0, "operation": "rideStart"}, {"time": )" + l +
          R"(, "operation": "RideEnd"}]}], "states": [{"name": "Pass", "clip": "Pass"}],
          "transitions": []})",
      "pass.json");
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot compile in a
  // function that returns one.
  EXPECT_TRUE(result.ok()) << result.error();
  return result.controller();
}

// Unsigned angle in degrees. It cannot tell clockwise from anticlockwise, and a whole turn reads
// as zero again, so tests that care about direction also look at a rotated axis.
float AngleFromIdentity(const Quat& q) { return Quat::Angle(q, Quat::Identity()); }

// A bare engine with one establishment: its handlers, and a moving part with a RideProgress.
class RideScene : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderrLevel(engine::LogLevel::Error); }

  // A fresh engine for the next case of a table.
  void Reset() { engine_ = std::make_unique<engine::Engine>(); }
  // Builds the establishment, then the part as its child. The animator is assigned to the handler
  // before RideProgress is added, so it is already there when RideProgress looks for it. Without
  // an animator the handler's rideAnimator stays unassigned, which is how the wheel tests run.
  void Make(PropertyType type, bool withAnimator = true) {
    est_ = &engine_->CreateObject("Ride");
    dph_ = &est_->AddComponent<DonePropertyHandler>();
    dph_->propertyType = type;
    ech_ = &est_->AddComponent<EstablishmentCustomerHandler>();
    ech_->StopAllCoroutines();  // the test plays the work cycle's part
    part_ = &engine_->CreateObject("Ride Part", est_);
    if (withAnimator) {
      anim_ = &part_->AddComponent<engine::Animator>(PassController());
      dph_->rideAnimator = anim_;
    }
    rp_ = &part_->AddComponent<RideProgress>();
  }
  // Runs the nearest whole number of frames, and at least one. Adding 0.5 guards against a
  // quotient just below a whole number: 0.2 s is 12 frames even if the division gives 11.999.
  void Step(double seconds = kFrame) {
    const long frames = static_cast<long>(seconds / kFrame + 0.5);
    for (long i = 0; i < std::max(frames, 1L); ++i) engine_->Step(kFrame);
  }

  // The raw pointers below refer to objects created through this engine. Reset replaces it, so
  // they are stale until Make has run again.
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
  engine::GameObject* est_ = nullptr;
  engine::GameObject* part_ = nullptr;
  DonePropertyHandler* dph_ = nullptr;
  EstablishmentCustomerHandler* ech_ = nullptr;
  engine::Animator* anim_ = nullptr;
  RideProgress* rp_ = nullptr;
};

// The test hands RideProgress neither reference, so it must have found both within one frame. A
// normalized time of 0 shows that the controller was switched off before it could advance.
TEST_F(RideScene, TheRideStandsStillFromItsFirstFrameUntilItIsStarted) {
  Make(PropertyType::PirateShip);
  Step();
  EXPECT_EQ(rp_->_donePropertyHandler.get(), dph_);
  EXPECT_EQ(rp_->rideAnimator.get(), anim_);
  EXPECT_FALSE(anim_->enabled());
  EXPECT_FLOAT_EQ(anim_->normalizedTime(), 0);
}

TEST_F(RideScene, TheFirstStartEventIsSwallowedAndLaterOnesStartTheRide) {
  Make(PropertyType::MerryGoRound);
  Step();
  std::vector<bool> started;
  for (int pass = 0; pass < 3; ++pass) {
    rp_->rideStart();
    started.push_back(rp_->rideStarted);
    // Cleared by hand so that every entry records what its own call did; otherwise the second
    // call's true would carry over into the third.
    rp_->rideStarted = false;
  }
  EXPECT_EQ(started, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(rp_->dontActiveRideFirstTime);
}

TEST_F(RideScene, TheClipsEventsStartAndEndPassesWhileTheControllerPlays) {
  Make(PropertyType::MerryGoRound);
  Step();
  anim_->SetEnabled(true);
  Step(2.5);  // first pass swallowed, second pass under way
  EXPECT_TRUE(rp_->rideStarted);
  // Near 4 s of play two events meet: RideEnd clears rideStarted and the next loop's rideStart
  // sets it again. In the opposite order the flag would be left false here.
  Step(1.5);  // the second pass has ended without an end request, the third has begun
  EXPECT_TRUE(rp_->rideStarted);
  EXPECT_TRUE(anim_->enabled());
}

TEST_F(RideScene, AnEndWithoutARequestOnlyClearsTheStartAndTheRideKeepsPlaying) {
  Make(PropertyType::PirateShip);
  Step();
  anim_->SetEnabled(true);
  // A Pirate Ship is the kind whose rotation a requested end resets, so a tilt that survives shows
  // that the missing request made the difference. No frame runs between the tilt and RideEnd.
  part_->transform().SetLocalEulerAngles({20, 0, 0});
  rp_->rideStarted = true;
  rp_->RideEnd();
  EXPECT_FALSE(rp_->rideStarted);
  EXPECT_TRUE(anim_->enabled());
  EXPECT_NEAR(part_->transform().localEulerAngles().x, 20, 1e-3f);
}

// Each kind has its own thing to put back: the ship its rotation, the tower its position, Top Spin
// the second animated part, the merry-go-round nothing. The false columns are checked as strictly
// as the true ones, so resetting too much fails as well.
TEST_F(RideScene, ARequestedEndStopsTheControllerAndPutsThePartOfItsKindAtRest) {
  struct Case {
    PropertyType type;
    bool rotationReset, positionReset, secondPartReset;
  };
  const Case cases[] = {
      {PropertyType::PirateShip, true, false, false},
      {PropertyType::DropTower, false, true, false},
      {PropertyType::TopSpin, false, false, true},
      {PropertyType::MerryGoRound, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PropertyTypeName(c.type));
    Reset();
    Make(c.type);
    engine::GameObject& second = engine_->CreateObject("Top Spin Seats", est_);
    auto& secondAnim = second.AddComponent<engine::Animator>(PassController());
    // The order matters: the part under RideProgress comes first, and the second entry is the one
    // Top Spin brings back to rest.
    dph_->animateParts = {anim_, &secondAnim};
    Step();
    anim_->SetEnabled(true);
    // All three poses start away from rest, otherwise a part that was left alone would look the
    // same as one that was reset.
    part_->transform().SetLocalPosition({0, 3, 0});
    part_->transform().SetLocalEulerAngles({25, 0, 0});
    second.transform().SetLocalEulerAngles({0, 0, 40});
    rp_->endTheRide = true;
    rp_->RideEnd();
    EXPECT_FALSE(anim_->enabled());
    EXPECT_EQ(AngleFromIdentity(part_->transform().localRotation()) < 1e-3f, c.rotationReset);
    EXPECT_EQ(part_->transform().localPosition().y == 0, c.positionReset);
    EXPECT_EQ(AngleFromIdentity(second.transform().localRotation()) < 1e-3f, c.secondPartReset);
  }
}

// RideEnd has to cope with a missing animator: it still clears rideStarted, but the part keeps its
// 30 degrees, since a wheel stops wherever it happens to be.
TEST_F(RideScene, ARideWithoutAControllerEndsWithoutMovingAnything) {
  Make(PropertyType::MilleniumWheel, false);
  Step();
  part_->transform().SetLocalEulerAngles({0, 0, 30});
  rp_->rideStarted = rp_->endTheRide = true;
  rp_->RideEnd();
  EXPECT_FALSE(rp_->rideStarted);
  EXPECT_NEAR(part_->transform().localEulerAngles().z, 30, 1e-3f);
}

TEST_F(RideScene, TheWheelTurnsOnlyWhileItsRideRunsWithFuelAndBeforeTheEndRequest) {
  struct Case {
    const char* name;
    bool endTheRide, rideStarted, outOfFuel, wheelRotation, turns;
  };
  // The first row turns; every other row differs from it in a single flag, so each flag is shown
  // to stop the wheel on its own.
  const Case cases[] = {
      {"running", false, true, false, true, true},
      {"end requested", true, true, false, true, false},
      {"not started", false, false, false, true, false},
      {"out of fuel", false, true, true, true, false},
      {"released", false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Make(PropertyType::MilleniumWheel, false);
    auto& wheel = part_->AddComponent<FerrisWheel_Rotation>();
    wheel.rpProgress = rp_;
    wheel.speed = 30;
    // The flags are set after this wait because the activation stop clears miliniumWheelRotation
    // at two seconds, which would turn the running case into the released one.
    Step(2.2);  // past the stop two seconds after activation
    rp_->endTheRide = c.endTheRide;
    rp_->rideStarted = c.rideStarted;
    ech_->outOfFuel = c.outOfFuel;
    ech_->miliniumWheelRotation = c.wheelRotation;
    Step(1);
    // One second at a speed of 30 gives 30 degrees. The tolerance of 0.6 is a little more than one
    // frame's turn of 0.5 degrees.
    EXPECT_NEAR(AngleFromIdentity(part_->transform().localRotation()), c.turns ? 30 : 0, 0.6f);
  }
}

TEST_F(RideScene, AWheelActivatedWhileAllowedToTurnStopsTwoSecondsLater) {
  Make(PropertyType::MilleniumWheel, false);
  auto& wheel = part_->AddComponent<FerrisWheel_Rotation>();
  wheel.rpProgress = rp_;
  Step();
  rp_->rideStarted = ech_->miliniumWheelRotation = true;
  // With the frame already run this makes 115 frames, about 1.92 s, just short of the stop; the
  // next 12 bring it to about 2.12 s, just past it.
  Step(1.9);
  EXPECT_TRUE(wheel.Turning());
  Step(0.2);
  EXPECT_FALSE(ech_->miliniumWheelRotation);
  EXPECT_FALSE(wheel.Turning());
}

// The seat is a child of the wheel, which is a child of the establishment, so it would inherit
// both rotations. Its world down axis is what gets compared, which leaves it free to turn about
// the vertical with the ride's heading.
TEST_F(RideScene, SeatsHangStraightDownWhateverTheWheelsAngleAndTheRidesHeading) {
  Make(PropertyType::MilleniumWheel, false);
  engine::GameObject& seat = engine_->CreateObject("Seat", part_);
  seat.transform().SetLocalPosition({0, 2.9f, 0});
  seat.AddComponent<FerrisWheel_SeatsPos>();
  for (float heading : {0.0f, 90.0f, -90.0f, 37.0f}) {
    for (float angle : {0.0f, 45.0f, 90.0f, 180.0f, 250.0f}) {
      SCOPED_TRACE("heading " + std::to_string(heading) + ", wheel " + std::to_string(angle));
      est_->transform().SetEulerAngles({0, heading, 0});
      part_->transform().SetLocalEulerAngles({0, 0, angle});
      Step();
      const Vec3 down = seat.transform().rotation() * Vec3::Down();
      EXPECT_NEAR(down.y, -1, 1e-4f);
    }
  }
}

TEST_F(RideScene, RotateSwingTurnsAFixedStepPerFrameSoFasterAtHigherFrameRates) {
  engine::GameObject& o = engine_->CreateObject("Swing");
  o.AddComponent<RotateSwing>();
  // The step is 0.3 degrees a frame, whatever the frame's duration: 60 frames make 18 degrees and
  // 30 frames make 9 in the same second.
  for (auto [fps, degrees] : {std::pair{60, 18.0f}, std::pair{30, 9.0f}}) {
    o.transform().SetLocalRotation(Quat::Identity());
    for (int i = 0; i < fps; ++i) engine_->Step(1.0 / fps);  // one second
    EXPECT_NEAR(AngleFromIdentity(o.transform().localRotation()), degrees, 0.01f) << fps;
    const Vec3 right = o.transform().localRotation() * Vec3::Right();
    EXPECT_LT(right.y, 0) << "turns clockwise about its z";
  }
}

TEST_F(RideScene, RotatorTurnsAboutItsYAtItsSpeedPerSecond) {
  engine::GameObject& o = engine_->CreateObject("Fan");
  auto& rotator = o.AddComponent<Rotator>();
  EXPECT_FLOAT_EQ(rotator.RotationSpeed, 70);
  rotator.RotationSpeed = 45;
  for (int i = 0; i < 60; ++i) engine_->Step(kFrame);
  const Vec3 forward = o.transform().localRotation() * Vec3::Forward();
  // Measures the heading from z towards x, so a positive result also fixes the direction of the
  // turn. Sixty frames at 45 degrees per second give 45, and a forward.y of zero shows that the
  // axis is y.
  EXPECT_NEAR(std::atan2(forward.x, forward.z) * engine::kRad2Deg, 45, 0.05f);
  EXPECT_NEAR(forward.y, 0, 1e-5f);
}

TEST_F(RideScene, ABucketKeepsItsPlaceOnItsParentAndStaysLevelWhileTheParentSwings) {
  engine::GameObject& boat = engine_->CreateObject("Boat");
  engine::GameObject& bucket = engine_->CreateObject("Lantern", &boat);
  bucket.transform().SetLocalPosition({0, -1.9f, -2.4f});
  bucket.AddComponent<BucketMotion>();
  // By the end of this frame the bucket must know its own place, since the loop below moves it
  // away and expects exactly this position back.
  Step();
  for (float swing : {-38.0f, -10.0f, 0.0f, 25.0f, 38.0f}) {
    SCOPED_TRACE(swing);
    // Tilts the boat about two axes, so staying level means undoing both. Level is judged by world
    // rotation and place by local position, because the bucket still travels with the boat.
    boat.transform().SetLocalEulerAngles({swing, 0, swing / 2});
    bucket.transform().SetLocalPosition({5, 5, 5});  // knocked away: put back at once
    Step();
    EXPECT_EQ(bucket.transform().localPosition(), (Vec3{0, -1.9f, -2.4f}));
    EXPECT_LT(AngleFromIdentity(bucket.transform().rotation()), 1.0f);
  }
}

TEST(RideMotionPass, EveryPassStartsAndEndsAtRestAndMovesInBetween) {
  struct Case {
    const char* kind;
    const char* axis;
    float amplitude;
    int turns;
    float midRotation;  // the largest turn a pass reaches, degrees
    float midRise;      // the highest it rises, metres
  };
  // Amplitude is degrees for a swing and metres for a drop. The spin rows ask for 170 degrees
  // whatever their turns, because the measured angle cannot exceed 180.
  const Case cases[] = {
      {"swing", "x", 38, 1, 30, 0},
      {"drop", "x", 5.5f, 1, 0, 5.5f},
      {"spin", "x", 0, 1, 170, 0},
      {"spin", "y", 0, 2, 170, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " about " + c.axis);
    RideMotion m;
    m.kind = c.kind;
    m.axis = c.axis;
    m.amplitude = c.amplitude;
    m.turns = c.turns;
    // Whole phases beyond 1 must read as rest too, so a ride can end after any number of passes
    // without a jump.
    for (float phase : {0.0f, 1.0f, 3.0f}) {
      const RideMotion::Pose rest = m.PoseAt(phase);
      EXPECT_LT(AngleFromIdentity(rest.localRotation), 0.05f) << phase;
      EXPECT_NEAR(rest.localPosition.y, 0, 1e-4f) << phase;
    }
    float turned = 0, rise = 0;
    for (int i = 1; i < 200; ++i) {
      const RideMotion::Pose p = m.PoseAt(static_cast<float>(i) / 200);
      turned = std::max(turned, AngleFromIdentity(p.localRotation));
      rise = std::max(rise, p.localPosition.y);
    }
    // The turn is a lower bound, since sampling 199 phases may miss the exact peak; the rise must
    // match the amplitude closely.
    EXPECT_GE(turned, c.midRotation);
    EXPECT_NEAR(rise, c.midRise, 0.01f);
  }
}

// ---- the rides of the park

class ParkRideTest : public fairground::testing::GameFixture {
 protected:
  // A cost of zero lets the status check finish the building at once, with no cash to be paid in.
  // The test switches the site on before calling this.
  void Build(const std::string& site) {
    auto* pb = Object(site)->GetComponent<PropertyBase>();
    pb->buildCost = 0;
    pb->CheckBuildStatus();
  }
  // Every place reserved and every visitor arrived, with nobody there: the work cycle runs the
  // ride for no one, which is all the ride's parts need.
  static void FillWithoutVisitors(EstablishmentCustomerHandler& ech) {
    // The occupied mark stands for the reservation and the switched-off place for the arrival.
    // Both are set on all places before UpdateQueueStatus looks at them.
    for (auto& p : ech.queuePlaces) {
      p->GetComponent<QueueStatus>()->occupied = true;
      p->SetActive(false);
    }
    ech.UpdateQueueStatus(nullptr);
  }
  // Where a ride's moving part is, as a number that changes when it moves.
  static float PoseOf(const engine::GameObject& o) {
    // Adds degrees and metres on one scale, a metre counting as 10: a part 3 m up and tilted by 20
    // degrees reads 50.
    return AngleFromIdentity(o.transform().localRotation()) +
           o.transform().localPosition().Length() * 10;
  }
};

TEST_F(ParkRideTest, EveryRidesPartMovesWhileItRunsAndStandsStillAtRestAndWithoutFuel) {
  Boot();
  const std::vector<std::string> rides = {"Round Rockets", "Merry Go Round", "Pirate Ship",
                                          "Millennium Wheel", "Drop Tower", "Top Spin"};
  std::map<std::string, engine::GameObject*> parts;
  for (const std::string& r : rides) {
    parts[r] = Object(r + " Ride");
    ASSERT_TRUE(parts[r]) << r;
    Object(r + " Site")->SetActive(true);
    Build(r + " Site");
    ASSERT_TRUE(Object(r)->activeInHierarchy()) << r;
  }
  std::map<std::string, EstablishmentCustomerHandler*> cycles;
  for (const std::string& r : rides)
    cycles[r] = Object(r)->GetComponent<EstablishmentCustomerHandler>();
  auto fillAll = [&] {
    for (auto& [r, e] : cycles) FillWithoutVisitors(*e);
  };
  auto* ech = cycles["Pirate Ship"];
  // The first ride starts at once; the wheel's first two seconds are its activation stop, so
  // watch the second ride.
  fillAll();
  ASSERT_TRUE(RunUntil(60 * 2, [&] { return ech->rideRunning(); }));
  ASSERT_TRUE(RunUntil(60 * 40, [&] { return !ech->rideRunning(); }));
  RunFor(0.5);
  fillAll();
  ASSERT_TRUE(RunUntil(60 * 2, [&] { return ech->rideRunning(); }));
  const auto rest = [&] {
    std::map<std::string, float> at;
    for (auto& [r, o] : parts) at[r] = PoseOf(*o);
    return at;
  };
  std::map<std::string, float> moved;
  const std::map<std::string, float> before = rest();
  while (ech->rideRunning()) {
    // Keeps the largest distance from the starting pose, because a pass returns to rest and the
    // last pose alone could show no movement. A ride's first lookup in moved starts at zero.
    for (auto& [r, o] : parts) moved[r] = std::max(moved[r], std::fabs(PoseOf(*o) - before.at(r)));
    Frame();
  }
  // More than 5 means over 5 degrees of turn, or over half a metre of travel.
  for (const std::string& r : rides) EXPECT_GT(moved[r], 5) << r << " did not move";

  // Released: the controllers are off and nothing moves until the next start.
  for (const std::string& r : rides) {
    // A part without an Animator has no controller to check, so it is passed over.
    if (auto* anim = parts[r]->GetComponent<engine::Animator>()) {
      EXPECT_FALSE(anim->enabled()) << r;
    }
  }
  // The animated parts have finished their pass at rest; the wheel stops wherever it is.
  for (const char* r : {"Pirate Ship", "Drop Tower", "Top Spin"})
    EXPECT_LT(PoseOf(*parts[r]), 0.05f) << r;
  // Out of fuel with every visitor there: nothing starts and nothing moves.
  for (const std::string& r : rides) prefs().SetFloat(r + "currentFuel", 0);
  // Emptying the stored fuel does not stop a ride by itself; the handlers have to notice it.
  // Filling the queues before all of them have could still start a ride.
  ASSERT_TRUE(RunUntil(60 * 2, [&] {
    for (auto& [r, e] : cycles)
      if (!e->outOfFuel) return false;
    return true;
  }));
  fillAll();
  const std::map<std::string, float> stopped = rest();
  RunFor(6);
  // Compared with the pose just before the wait and not with zero, because the wheel may have
  // stopped at any angle.
  for (const std::string& r : rides) EXPECT_FLOAT_EQ(PoseOf(*parts[r]), stopped.at(r)) << r;
  EXPECT_FALSE(ech->rideRunning());
}

}  // namespace
