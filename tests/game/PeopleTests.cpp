// People: the clips that pose a person, the rig's choice of clip from its animator and speed,
// the limbs' directions in the world, the looks content builds, and the avatar on the real Game
// scene walking, standing and swinging the axe it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "game/content/GameAssets.h"
#include "game/content/ParkTemplates.h"
#include "game/content/PersonContent.h"
#include "game/people/CharacterPose.h"
#include "game/people/CharacterRig.h"
#include "game/building/PropertyBase.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "tests/game/PlayerTestScene.h"

using namespace fairground;
using engine::Vec3;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLeft = 0, kRight = 1;

TEST(CharacterClips, EachClipPutsTheLimbsWhereItsNameSays) {
  const CharacterBuild build{0.46f, 0.44f};
  const CharacterPose idle = ClipPose(CharacterClip::Idle, 0, build);
  for (int side : {kLeft, kRight}) {
    EXPECT_NEAR(idle.legForward[side], 0, 1e-4f);
    EXPECT_LT(std::fabs(idle.armForward[side]), 3);
  }
  EXPECT_EQ(idle.hipsDrop, 0);

  // A quarter into a stride the left leg is out in front and the right arm swings with it;
  // three quarters in, the other way round.
  for (CharacterClip clip : {CharacterClip::Walk, CharacterClip::Run}) {
    const CharacterPose q1 = ClipPose(clip, 0.25f, build), q3 = ClipPose(clip, 0.75f, build);
    EXPECT_GT(q1.legForward[kLeft], 20);
    EXPECT_LT(q1.legForward[kRight], -20);
    EXPECT_GT(q1.armForward[kRight], 15);
    EXPECT_LT(q1.armForward[kLeft], -15);
    EXPECT_NEAR(q3.legForward[kLeft], q1.legForward[kRight], 1e-3f);
    EXPECT_NEAR(q3.armForward[kRight], q1.armForward[kLeft], 1e-3f);
  }
  const CharacterPose walk = ClipPose(CharacterClip::Walk, 0.25f, build);
  const CharacterPose run = ClipPose(CharacterClip::Run, 0.25f, build);
  EXPECT_GT(run.legForward[kLeft], walk.legForward[kLeft]);
  EXPECT_GT(run.elbowBend[kLeft], 60);
  EXPECT_GT(run.torsoForward, walk.torsoForward);

  // Sitting: thighs level, shins down, the hips lowered by a thigh.
  for (CharacterClip clip : {CharacterClip::Seated, CharacterClip::Riding}) {
    const CharacterPose p = ClipPose(clip, 0.3f, build);
    for (int side : {kLeft, kRight}) {
      EXPECT_NEAR(p.legForward[side], 85, 5);
      EXPECT_NEAR(p.kneeBend[side], 85, 5);
    }
    EXPECT_FLOAT_EQ(p.hipsDrop, build.thigh);
  }
  // Riding waves both hands over the head; at a joystick they reach forward to the machine.
  const CharacterPose riding = ClipPose(CharacterClip::Riding, 0.3f, build);
  EXPECT_GT(riding.armForward[kLeft], 130);
  EXPECT_GT(riding.armForward[kRight], 130);
  const CharacterPose stick = ClipPose(CharacterClip::Joystick, 0.3f, build);
  EXPECT_NEAR(stick.armForward[kLeft], 55, 8);
  EXPECT_EQ(stick.legForward[kLeft], 0);
}

TEST(CharacterClips, TheAxeIsUpBeforeTheCutOpensAndDownInFrontBeforeItCloses) {
  // The swing clip opens the axe's hit detector a third of the way in and closes it at two
  // thirds: the chop must fall between the two.
  const CharacterBuild build;
  const float up = ClipPose(CharacterClip::AxeSwing, 0.2f, build).armForward[kRight];
  const float atOpen = ClipPose(CharacterClip::AxeSwing, 0.333f, build).armForward[kRight];
  const float atClose = ClipPose(CharacterClip::AxeSwing, 0.667f, build).armForward[kRight];
  EXPECT_GT(up, 150);
  EXPECT_GT(atOpen, 150);
  EXPECT_LT(atClose, 60);
  EXPECT_GT(atClose, 30);
  // Taking the axe ends where the swing starts, putting it back ends at rest.
  EXPECT_NEAR(ClipPose(CharacterClip::TakeAxe, 1, build).armForward[kRight], 150, 1);
  EXPECT_NEAR(ClipPose(CharacterClip::PutAxe, 1, build).armForward[kRight], 0, 1e-3f);
}

TEST(CharacterClips, LocomotionMixesWalkIntoRunAndBlendsMeetTheirEnds) {
  const CharacterBuild build;
  const CharacterPose walk = ClipPose(CharacterClip::Walk, 0.25f, build);
  const CharacterPose run = ClipPose(CharacterClip::Run, 0.25f, build);
  EXPECT_FLOAT_EQ(LocomotionPose(0.25f, 0, build).legForward[kLeft], walk.legForward[kLeft]);
  EXPECT_FLOAT_EQ(LocomotionPose(0.25f, 1, build).legForward[kLeft], run.legForward[kLeft]);
  const float half = LocomotionPose(0.25f, 0.5f, build).legForward[kLeft];
  EXPECT_NEAR(half, (walk.legForward[kLeft] + run.legForward[kLeft]) / 2, 1e-3f);
  EXPECT_FLOAT_EQ(BlendPose(walk, run, 0).kneeBend[kRight], walk.kneeBend[kRight]);
  EXPECT_FLOAT_EQ(BlendPose(walk, run, 1).kneeBend[kRight], run.kneeBend[kRight]);
}

// A controller with a visitor's parameters and the avatar's axe states.
std::shared_ptr<const engine::AnimatorController> PeopleController() {
  auto result = engine::ParseAnimatorController(R"({
    "parameters": [{"name": "walk", "type": "trigger"}, {"name": "idle", "type": "trigger"},
                   {"name": "sitIdle", "type": "bool"}, {"name": "joystick", "type": "bool"},
                   {"name": "roundrocket", "type": "bool"}, {"name": "hitNow", "type": "bool"}],
    "clips": [{"name": "Idle", "length": 2, "loop": true}, {"name": "Swing", "length": 0.9}],
    "states": [{"name": "Locomotion", "clip": "Idle"}, {"name": "Axe Swing", "clip": "Swing"}],
    "transitions": [{"from": "Locomotion", "to": "Axe Swing",
                     "conditions": [{"parameter": "hitNow", "mode": "true"}]}]})",
                                                "people.json");
  EXPECT_TRUE(result.ok()) << result.error();
  return result.controller();
}

TEST(CharacterRigChoice, TheAnimatorsRideAndAxeStatesComeFirstThenTheGroundSpeed) {
  engine::Engine engine;
  auto& o = engine.CreateObject("Visitor");
  auto& anim = o.AddComponent<engine::Animator>(PeopleController());
  struct Case {
    const char* name;
    const char* boolean;  // set before choosing, or null
    float speed;
    CharacterClip clip;
  };
  const Case cases[] = {
      {"standing", nullptr, 0, CharacterClip::Idle},
      {"strolling", nullptr, 1.2f, CharacterClip::Walk},
      {"hurrying", nullptr, 4.5f, CharacterClip::Run},
      {"waiting on a seat", "sitIdle", 0, CharacterClip::Seated},
      {"on a ride", "roundrocket", 0, CharacterClip::Riding},
      {"riding beats sitting", "roundrocket,sitIdle", 0, CharacterClip::Riding},
      {"at the arcade", "joystick", 0, CharacterClip::Joystick},
      {"carried on a seat", "sitIdle", 3, CharacterClip::Seated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* b : {"sitIdle", "joystick", "roundrocket"}) anim.SetBool(b, false);
    if (c.boolean) {
      const std::string list = c.boolean;
      for (const char* b : {"sitIdle", "joystick", "roundrocket"})
        if (list.find(b) != std::string::npos) anim.SetBool(b, true);
    }
    EXPECT_EQ(CharacterRig::Choose(&anim, c.speed).clip, c.clip);
  }
  EXPECT_EQ(CharacterRig::Choose(nullptr, 2).clip, CharacterClip::Walk);
  anim.SetBool("hitNow", true);
  anim.Evaluate(0.3f);
  const CharacterRig::Choice swing = CharacterRig::Choose(&anim, 0);
  EXPECT_EQ(swing.clip, CharacterClip::AxeSwing);
  EXPECT_NEAR(swing.phase, anim.normalizedTime(), 1e-6f);
}

// A person built from the game's own looks in a bare engine.
class PersonScene : public ::testing::Test {
 protected:
  static const GameAssets& Assets() {
    static const std::shared_ptr<const GameAssets> assets = GameAssets::Load();
    return *assets;
  }
  CharacterRig& Person(const std::string& name, const nlohmann::json& look) {
    auto& root = engine_.CreateObject(name);
    return BuildPerson(engine_, root, look, Assets().people, palette_);
  }
  // The visitors' templates: the adults, then the children.
  static std::vector<nlohmann::json> Visitors() {
    std::vector<nlohmann::json> all;
    for (const char* group : {"adults", "children"})
      for (const auto& t : Assets().visitors.at(group)) all.push_back(t);
    return all;
  }
  static nlohmann::json Visitor(std::size_t i) { return Visitors().at(i); }
  // The far end of a limb that hangs from `joint`.
  static Vec3 End(const engine::GameObject& joint, float length) {
    return joint.transform().TransformPoint({0, -length, 0});
  }

  engine::Engine engine_;
  ParkPalette palette_;
};

TEST_F(PersonScene, ForwardMeansTheWayThePersonFacesForEveryLimb) {
  CharacterRig& rig = Person("Walker", Visitor(0));
  const float thigh = rig.build.thigh, shin = rig.build.shin;
  const Vec3 hips = rig.Joint(CharacterJoint::Hips)->transform().position();
  CharacterPose p;
  p.legForward[kLeft] = 30;
  p.kneeBend[kLeft] = 40;
  p.armForward[kRight] = 90;
  rig.Apply(p);
  const Vec3 knee = End(*rig.Joint(CharacterJoint::LegLeft), thigh);
  const Vec3 foot = End(*rig.Joint(CharacterJoint::ShinLeft), shin);
  EXPECT_GT(knee.z, hips.z + 0.15f) << "the left leg steps forwards";
  EXPECT_LT(foot.z, knee.z) << "the knee bends backwards";
  const Vec3 shoulder = rig.Joint(CharacterJoint::ArmRight)->transform().position();
  const Vec3 elbow = End(*rig.Joint(CharacterJoint::ArmRight), 0.3f);
  EXPECT_NEAR(elbow.y, shoulder.y, 0.01f) << "level with the shoulder at 90";
  EXPECT_GT(elbow.z, shoulder.z + 0.25f);
  CharacterPose lean;
  lean.torsoForward = 20;
  rig.Apply(lean);
  EXPECT_GT(rig.Joint(CharacterJoint::Head)->transform().position().z, hips.z + 0.1f)
      << "the lean carries the head forwards";
  // Left is left: the left joints are on the person's -x.
  EXPECT_LT(rig.Joint(CharacterJoint::LegLeft)->transform().position().x, hips.x);
  EXPECT_GT(rig.Joint(CharacterJoint::ArmRight)->transform().position().x, hips.x);

  // Turned round, forward turns with it.
  rig.Apply(p);
  rig.gameObject().transform().SetEulerAngles({0, 180, 0});
  EXPECT_LT(End(*rig.Joint(CharacterJoint::LegLeft), thigh).z, hips.z - 0.15f);
}

TEST_F(PersonScene, LooksDifferByBuildColourAndTopAndBadLooksNameThemselves) {
  std::map<std::string, float> heights;
  std::set<std::string> tops;
  for (const nlohmann::json& look : Visitors()) {
    tops.insert(look.at("top"));
    CharacterRig& rig = Person(look.at("name"), look);
    const engine::GameObject& head = *rig.Joint(CharacterJoint::Head);
    heights[look.at("build")] = head.transform().position().y;
    // Every limb is the person model, one draw for all of them on the desktop.
    int limbs = 0;
    std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& o) {
      if (auto* r = o.GetComponent<engine::MeshRenderer>()) {
        EXPECT_EQ(r->meshName(), kPersonMesh) << o.name();
        ++limbs;
      }
      for (const engine::GameObject* child : o.children()) visit(*child);
    };
    visit(rig.gameObject());
    EXPECT_GE(limbs, 12) << look.at("name");
    const std::string top = look.at("top");
    if (top == "none") continue;
    const std::string part = top == "hat" ? " Hat Crown" : top == "cap" ? " Cap Visor" : " Hair";
    EXPECT_TRUE(engine_.FindIncludingInactive(look.at("name").get<std::string>() + part))
        << look.at("name") << " wears no " << top;
  }
  EXPECT_LT(heights["child"], heights["adult"] * 0.7f);
  EXPECT_GE(tops.size(), 3u) << "the crowd wears more than one kind of top";

  nlohmann::json bad = Visitor(0);
  bad["build"] = "giant";
  EXPECT_THROW(
      {
        try {
          Person("Bad", bad);
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("Visitor Adult 1"), std::string::npos);
          throw;
        }
      },
      std::runtime_error);
  bad = Visitor(0);
  bad["top"] = "crown";
  EXPECT_THROW(Person("Bad Top", bad), std::runtime_error);
}

TEST_F(PersonScene, TheStrideFollowsTheDistanceWalkedAndATeleportIsNoStep) {
  CharacterRig& rig = Person("Walker", Visitor(1));
  engine::Transform& t = rig.gameObject().transform();
  for (int i = 0; i < 30; ++i) engine_.Step(kFrame);
  EXPECT_EQ(rig.clip(), CharacterClip::Idle);
  // 1.3 m/s for one stride's length: the legs pass through a whole cycle.
  float maxLeft = -90, minLeft = 90;
  for (int i = 0; i < 90; ++i) {
    t.SetPosition(t.position() + Vec3{0, 0, 1.3f * static_cast<float>(kFrame)});
    engine_.Step(kFrame);
    if (i > 20) {
      maxLeft = std::max(maxLeft, rig.pose().legForward[kLeft]);
      minLeft = std::min(minLeft, rig.pose().legForward[kLeft]);
    }
  }
  EXPECT_EQ(rig.clip(), CharacterClip::Walk);
  EXPECT_NEAR(rig.groundSpeed(), 1.3f, 0.05f);
  EXPECT_GT(maxLeft, 15);
  EXPECT_LT(minLeft, -15);
  // Taken from the pool to a spawn point far away: no sprint for one frame.
  t.SetPosition(t.position() + Vec3{40, 0, 0});
  engine_.Step(kFrame);
  EXPECT_LT(rig.groundSpeed(), 1.3f);
  EXPECT_NE(rig.clip(), CharacterClip::Run);
}

// Nothing drawn, nothing written: the pose is chosen every frame but reaches the joints when the
// front end prepares a drawn frame, or every frame for a rig the game hangs things on.
TEST_F(PersonScene, TheLimbsTakeThePoseWhenAFrameIsDrawnOrEveryFrameWhenAsked) {
  CharacterRig& rig = Person("Walker", Visitor(1));
  engine::Transform& t = rig.gameObject().transform();
  const engine::Transform& leg = rig.Joint(CharacterJoint::LegLeft)->transform();
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      t.SetPosition(t.position() + Vec3{0, 0, 1.3f * static_cast<float>(kFrame)});
      engine_.Step(kFrame);
    }
  };
  auto legAngle = [&] { return engine::Quat::Angle(engine::Quat::Identity(), leg.localRotation()); };
  walk(20);
  ASSERT_EQ(rig.clip(), CharacterClip::Walk);
  ASSERT_GT(std::fabs(rig.pose().legForward[kLeft]), 3);
  EXPECT_LT(legAngle(), 1e-3f) << "undrawn frames leave the joints alone";
  engine_.GetSystem<engine::RenderRegistry>().PrepareDraw();
  EXPECT_NEAR(legAngle(), std::fabs(rig.pose().legForward[kLeft]), 0.05f);

  rig.poseEveryFrame = true;
  walk(7);
  EXPECT_NEAR(legAngle(), std::fabs(rig.pose().legForward[kLeft]), 0.05f);
  // A person gone is no longer prepared (the sanitiser build catches a dangling one).
  rig.poseEveryFrame = false;
  walk(3);
  engine_.Destroy(*engine_.FindIncludingInactive("Walker"));
  engine_.Step(kFrame);
  engine_.GetSystem<engine::RenderRegistry>().PrepareDraw();
}

// ---- the avatar on the Game scene

class AvatarPersonTest : public fairground::testing::PlayerScene {
 protected:
  CharacterRig& rig() { return *avatar().GetComponent<CharacterRig>(); }
};

TEST_F(AvatarPersonTest, BothAvatarsAreDressedPeopleThatStandThenWalkWithTheStick) {
  for (int selectCh : {0, 1}) {
    SCOPED_TRACE(selectCh ? "male" : "female");
    BootPlaying(0, selectCh);
    ASSERT_NE(avatar().GetComponent<CharacterRig>(), nullptr);
    RunFor(0.5);
    EXPECT_EQ(rig().clip(), CharacterClip::Idle);
    Joystick({0, 1});
    float maxLeft = -90, minLeft = 90;
    for (int i = 0; i < 150; ++i) {
      Step();
      maxLeft = std::max(maxLeft, rig().pose().legForward[kLeft]);
      minLeft = std::min(minLeft, rig().pose().legForward[kLeft]);
    }
    EXPECT_TRUE(rig().clip() == CharacterClip::Walk || rig().clip() == CharacterClip::Run);
    EXPECT_GT(maxLeft - minLeft, 30) << "the legs swing both ways";
    Joystick({0, 0});
    RunFor(1.5);
    EXPECT_EQ(rig().clip(), CharacterClip::Idle);
  }
}

TEST_F(AvatarPersonTest, TheAxeIsHeldInTheRightHandAndFollowsTheSwing) {
  BootPlaying(0, 1);
  detector().GrabAxe();
  engine::GameObject& axe = *ReferenceManager::Instance()->playerAxeMesh;
  engine::GameObject* forearm = rig().Joint(CharacterJoint::ForearmRight);
  ASSERT_TRUE(axe.IsChildOf(*forearm)) << "the hand holds it";
  anim().PlayState("Axe Swing", 0);
  std::vector<float> heights;
  for (float until : {0.2f, 0.6f}) {
    RunUntil(120, [&] { return anim().normalizedTime() >= until; });
    heights.push_back(axe.transform().position().y);
  }
  EXPECT_EQ(rig().clip(), CharacterClip::AxeSwing);
  EXPECT_GT(heights[0], heights[1] + 0.4f) << "raised over the head, then brought down";
  detector().PutAxe();
  EXPECT_TRUE(axe.IsChildOf(*rig().Joint(CharacterJoint::Torso))) << "back on the back";
}

}  // namespace

namespace {

// ---- visitors on the Game scene

class VisitorPeopleTest : public fairground::testing::GameFixture {};

TEST_F(VisitorPeopleTest, VisitorsWalkInAndPlayAtTheArcadeWhileItsExtrasTurn) {
  Boot();
  auto* pb = Object("Joystick Arcade Site")->GetComponent<PropertyBase>();
  pb->buildCost = 0;
  pb->CheckBuildStatus();
  auto* arcade = Object("Joystick Arcade")->GetComponent<EstablishmentCustomerHandler>();
  bool sawWalking = false;
  auto visitorRigs = [&] {
    std::vector<CharacterRig*> rigs;
    for (auto& v : arcade->playersListed)
      if (v)
        if (auto* rig = v->GetComponentInChildren<CharacterRig>()) rigs.push_back(rig);
    return rigs;
  };
  ASSERT_TRUE(RunUntil(60 * 180, [&] {
    for (CharacterRig* rig : visitorRigs()) sawWalking |= rig->clip() == CharacterClip::Walk;
    return arcade->rideRunning();
  })) << "no ride at the arcade within three minutes";
  EXPECT_TRUE(sawWalking);
  RunFor(1);
  ASSERT_FALSE(visitorRigs().empty());
  for (CharacterRig* rig : visitorRigs())
    EXPECT_EQ(rig->clip(), CharacterClip::Joystick) << rig->gameObject().name();
  // The spinner on its sign turns while the arcade runs.
  engine::GameObject* spinner = Object("Joystick Arcade Ride Extra 1");
  ASSERT_TRUE(spinner && spinner->activeInHierarchy());
  const engine::Quat before = spinner->transform().localRotation();
  RunFor(0.5);
  EXPECT_GT(engine::Quat::Angle(before, spinner->transform().localRotation()), 5);
}

}  // namespace
