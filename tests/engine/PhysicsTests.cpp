// Physics on Bullet as the game sees it, driven through the engine's frame loop: bodies that
// settle and keep their frozen axes, trigger and contact reports with their lifecycle rules,
// and ray and sphere casts.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kFixed = 0.02f;

// Counts physics steps: FixedUpdate runs just before each one.
class StepClock : public Component {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

struct Report {
  std::string receiver;  // object the callback ran on
  std::string what;      // TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit
  std::string other;     // the other collider's object
  int step;
  float deltaTime;
  Vec3 point, normal;
};

struct Reports {
  std::vector<Report> all;
  std::vector<Report> Of(const std::string& receiver, const std::string& what = "") const {
    std::vector<Report> out;
    for (const auto& r : all)
      if (r.receiver == receiver && (what.empty() || r.what == what)) out.push_back(r);
    return out;
  }
  int Count(const std::string& receiver, const std::string& what) const {
    return static_cast<int>(Of(receiver, what).size());
  }
};

// Records every physics report its object receives.
class Recorder : public Component {
 public:
  Recorder(Reports* out, const StepClock* clock) : out_(out), clock_(clock) {}
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider, &c); }

 private:
  void Add(const char* what, Collider& other, const Collision* c = nullptr) {
    out_->all.push_back({gameObject().name(), what, other.gameObject().name(), clock_->steps,
                         engine().clock().deltaTime(), c ? c->point : Vec3{},
                         c ? c->normal : Vec3{}});
    if (c) {
      EXPECT_EQ(c->gameObject.get(), &other.gameObject());
    }
  }
  Reports* out_;
  const StepClock* clock_;
};

// A small park: the engine, a step clock and a static ground slab whose top is at y = 0.
struct World {
  Engine engine;
  StepClock* clock = &engine.CreateObject("clock").AddComponent<StepClock>();
  Reports reports;

  World() {
    GameObject& ground = engine.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {40, 1, 40};
  }
  PhysicsWorld& physics() { return engine.GetSystem<PhysicsWorld>(); }
  void Record(GameObject& o) { o.AddComponent<Recorder>(&reports, clock); }
  // Runs whole frames until `n` more physics steps have happened.
  void RunSteps(int n) {
    const int until = clock->steps + n;
    while (clock->steps < until) engine.Step(kFrame);
  }
  GameObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
  }
};

// Moves its object along x at a constant speed, the way each mover kind is moved in the game.
class Mover : public Component {
 public:
  enum class By { Velocity, MovePosition, Transform };
  Mover(By by, float speed) : by_(by), speed_(speed) {}
  void FixedUpdate() override {
    const Vec3 step{speed_ * engine().clock().deltaTime(), 0, 0};
    if (by_ == By::MovePosition) {
      auto* rb = gameObject().GetComponent<Rigidbody>();
      rb->MovePosition(rb->position() + step);
    } else if (by_ == By::Transform) {
      transform().Translate(step);
    }
  }
  void Start() override {
    if (by_ == By::Velocity) gameObject().GetComponent<Rigidbody>()->SetVelocity({speed_, 0, 0});
  }

 private:
  By by_;
  float speed_;
};

}  // namespace

// ---------------------------------------------------------------- bodies

struct SupportCase {
  const char* name;
  bool supportIsBody;
  float supportTop;
};

class VerticalOnlyBody : public ::testing::TestWithParam<SupportCase> {};

// The avatar's body: X/Z position and all rotation frozen. Dropped onto a static box or onto
// another body, it lands and rests there; sideways velocity set on it (root motion pushes like
// this every frame) and sideways forces never move it off its column or turn it.
TEST_P(VerticalOnlyBody, SettlesOnItsSupportAndNeverDriftsSideways) {
  const SupportCase& c = GetParam();
  World w;
  GameObject& support = w.Box("support", {0, 0.5f, 0}, {2, 1, 2});
  if (c.supportIsBody) support.AddComponent<Rigidbody>().mass = 5;

  GameObject& avatar = w.engine.CreateObject("avatar");
  const Vec3 start{0.3f, 4, -0.2f};
  avatar.transform().SetPosition(start);
  auto& capsule = avatar.AddComponent<CapsuleCollider>();  // collider first: the body adopts it
  capsule.radius = 0.3f;
  capsule.height = 1.8f;
  auto& rb = avatar.AddComponent<Rigidbody>();
  rb.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                   RigidbodyConstraints::FreezeRotation;

  for (int frame = 0; frame < 180; ++frame) {
    if (frame >= 30 && frame < 120) {
      rb.SetVelocity({5, rb.velocity().y, -3});
      rb.AddForce({50, 0, 50});
      rb.AddForce({0, 0, 3}, ForceMode::Impulse);
    }
    w.engine.Step(kFrame);
    const Vec3 p = avatar.transform().position();
    ASSERT_EQ(p.x, start.x) << "frame " << frame;
    ASSERT_EQ(p.z, start.z) << "frame " << frame;
    ASSERT_LT(Quat::Angle(avatar.transform().rotation(), Quat::Identity()), 1e-3f);
  }
  EXPECT_NEAR(avatar.transform().position().y, c.supportTop + 0.9f, 0.05f);
  EXPECT_NEAR(rb.velocity().Length(), 0, 0.05f);
  EXPECT_EQ(rb.velocity().x, 0);
  EXPECT_EQ(rb.velocity().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, VerticalOnlyBody,
                         ::testing::Values(SupportCase{"StaticBox", false, 1.0f},
                                           SupportCase{"BodyOnTheGround", true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
  const char* name;
  ForceMode mode;
  RigidbodyConstraints constraints;
  Vec3 expected;  // velocity after one step, from (4, 4, 0) on a 2 kg body without gravity
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirUnitsSay) {
  const ForceCase& c = GetParam();
  World w;
  GameObject& crate = w.engine.CreateObject("crate");
  crate.transform().SetPosition({0, 5, 0});
  auto& rb = crate.AddComponent<Rigidbody>();
  crate.AddComponent<SphereCollider>();
  rb.mass = 2;
  rb.useGravity = false;
  rb.angularDrag = 0;
  rb.constraints = c.constraints;
  w.RunSteps(1);
  rb.AddForce({4, 4, 0}, c.mode);
  w.RunSteps(1);
  EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-4f);
  EXPECT_NEAR(rb.velocity().y, c.expected.y, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(
        ForceCase{"Force", ForceMode::Force, RigidbodyConstraints::None, {0.04f, 0.04f, 0}},
        ForceCase{
            "Acceleration", ForceMode::Acceleration, RigidbodyConstraints::None, {0.08f, 0.08f, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, RigidbodyConstraints::None, {2, 2, 0}},
        ForceCase{
            "VelocityChange", ForceMode::VelocityChange, RigidbodyConstraints::None, {4, 4, 0}},
        ForceCase{"ForceOnFrozenY",
                  ForceMode::Force,
                  RigidbodyConstraints::FreezePositionY,
                  {0.04f, 0, 0}},
        ForceCase{"ImpulseOnFrozenY",
                  ForceMode::Impulse,
                  RigidbodyConstraints::FreezePositionY,
                  {2, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The avatar walks by its animation: root motion sets x and z, gravity keeps its hold on y.
TEST(Physics, RootMotionDrivesHorizontalVelocityWhileGravityKeepsPulling) {
  World w;
  GameObject& avatar = w.engine.CreateObject("avatar");
  avatar.transform().SetPosition({0, 20, 0});
  auto& rb = avatar.AddComponent<Rigidbody>();
  avatar.AddComponent<CapsuleCollider>();
  rb.constraints = RigidbodyConstraints::FreezeRotation;
  RootMotionReceiver& receiver = rb;
  w.RunSteps(1);
  const int first = w.clock->steps;
  for (int i = 0; i < 30; ++i) {
    receiver.ApplyRootMotion({1, 7, 2}, static_cast<float>(kFrame));
    w.engine.Step(kFrame);
  }
  const int steps = w.clock->steps - first;
  EXPECT_NEAR(rb.velocity().x, 1, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 2, 1e-4f);
  EXPECT_NEAR(rb.velocity().y, -9.81f * kFixed * (steps + 1), 0.05f) << "the 7 m/s up is ignored";
}

// Standing still does not keep a body awake: an idle avatar on the ground falls asleep like any
// resting body, and the first root motion that moves it wakes it and walks it off.
TEST(Physics, AnIdleAvatarSleepsAndItsFirstStepWakesIt) {
  World w;
  GameObject& avatar = w.engine.CreateObject("avatar");
  avatar.AddComponent<CapsuleCollider>().center = {0, 1, 0};
  auto& rb = avatar.AddComponent<Rigidbody>();
  rb.constraints = RigidbodyConstraints::FreezeRotation;
  RootMotionReceiver& receiver = rb;
  for (int frame = 0; frame < 240; ++frame) {
    receiver.ApplyRootMotion({}, static_cast<float>(kFrame));
    w.engine.Step(kFrame);
  }
  ASSERT_TRUE(rb.IsSleeping());
  for (int frame = 0; frame < 30; ++frame) {
    receiver.ApplyRootMotion({1, 0, 0}, static_cast<float>(kFrame));
    w.engine.Step(kFrame);
  }
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_NEAR(avatar.transform().position().x, 0.5f, 0.05f) << "half a second at 1 m/s";
  EXPECT_NEAR(avatar.transform().position().y, 0, 0.05f) << "still standing on the ground";
}

// A kinematic platform moved with MovePosition reaches its target at the next physics step
// (its transform follows then, not before) and shoves a dynamic crate out of its way.
TEST(Physics, KinematicMovePositionPushesBodiesAndTheTransformFollowsAfterTheStep) {
  World w;
  GameObject& pusher = w.Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
  auto& rb = pusher.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  GameObject& crate = w.Box("crate", {0, 0.5f, 0}, {1, 1, 1});
  crate.AddComponent<Rigidbody>();
  w.RunSteps(5);

  rb.MovePosition({-1.5f, 0.5f, 0});
  EXPECT_EQ(pusher.transform().position().x, -2) << "moves at the physics step";
  w.RunSteps(1);
  EXPECT_FLOAT_EQ(pusher.transform().position().x, -1.5f);
  for (int i = 0; i < 50; ++i) {
    rb.MovePosition(rb.position() + Vec3{0.04f, 0, 0});
    w.RunSteps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 2, 1e-3f) << "a kinematic body's velocity is that of its moves";
  EXPECT_GT(crate.transform().position().x, 1.4f) << "pushed ahead of the platform";
}

// ---------------------------------------------------------------- triggers

struct MoverCase {
  const char* name;
  Mover::By by;
  bool body;             // the mover has a Rigidbody on its root
  bool trigger;          // the mover's own collider is a trigger (detector)
  bool colliderOnChild;  // the collider sits on a child of the mover's root
  bool capsule;          // the mover is a capsule (else a sphere), 0.25 m in radius either way
  bool sphereZone;       // the zone is a 1 m sphere (else a 2 m box); both reach |x| < 1.25
};

class TriggerPass : public ::testing::TestWithParam<MoverCase> {};

// A mover passes through a trigger zone at 2 m/s. Both sides hear exactly one enter, a
// stay on every later physics step while they overlap, and one exit, all with the fixed step as
// frame time; a collider on a child of a body reports to the body's object too.
TEST_P(TriggerPass, EnterStayEveryStepAndExitReachBothObjects) {
  const MoverCase& c = GetParam();
  World w;
  GameObject& zone =
      c.sphereZone ? w.engine.CreateObject("zone") : w.Box("zone", {0, 1, 0}, {2, 2, 2}, true);
  if (c.sphereZone) {
    zone.transform().SetPosition({0, 1, 0});
    auto& sphere = zone.AddComponent<SphereCollider>();
    sphere.radius = 1;
    sphere.isTrigger = true;
  }
  w.Record(zone);

  // A collider on a child sits 2 m below its body's origin: the offset must count.
  GameObject& root = w.engine.CreateObject("mover");
  root.transform().SetPosition({-3, c.colliderOnChild ? 3.0f : 1.0f, 0});
  if (c.body) {
    auto& rb = root.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.isKinematic = c.by == Mover::By::MovePosition;
  }
  GameObject& holder = c.colliderOnChild ? w.engine.CreateObject("part", &root) : root;
  if (c.colliderOnChild) holder.transform().SetLocalPosition({0, -2, 0});
  if (c.capsule) {
    auto& capsule = holder.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 1;
    capsule.isTrigger = c.trigger;
  } else {
    auto& sphere = holder.AddComponent<SphereCollider>();
    sphere.radius = 0.25f;
    sphere.isTrigger = c.trigger;
  }
  root.AddComponent<Mover>(c.by, 2.0f);
  w.Record(root);
  if (&holder != &root) w.Record(holder);

  w.RunSteps(200);  // x from -3 to +5

  std::vector<std::string> receivers = {"zone", "mover"};
  if (&holder != &root) receivers.push_back("part");
  for (const std::string& who : receivers) {
    SCOPED_TRACE(who);
    const auto enters = w.reports.Of(who, "TriggerEnter");
    const auto exits = w.reports.Of(who, "TriggerExit");
    ASSERT_EQ(enters.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    const auto stays = w.reports.Of(who, "TriggerStay");
    ASSERT_EQ(static_cast<int>(stays.size()), exits[0].step - enters[0].step - 1);
    for (std::size_t i = 0; i < stays.size(); ++i)
      ASSERT_EQ(stays[i].step, enters[0].step + 1 + static_cast<int>(i)) << "one per step";
    // |x| < 1.25 for 2.5 m at 0.04 m per step.
    EXPECT_NEAR(exits[0].step - enters[0].step, 62.5, 1.0);
    for (const auto& r : w.reports.Of(who)) {
      EXPECT_EQ(r.deltaTime, kFixed);
      EXPECT_EQ(r.other, who == "zone" ? holder.name() : "zone");
    }
  }
  EXPECT_EQ(w.reports.Count("zone", "CollisionEnter"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPass,
    ::testing::Values(MoverCase{"DynamicBodyWithSolidChild", Mover::By::Velocity, true, false, true,
                                false, false},
                      MoverCase{"DynamicBodyWithSolidCapsuleChild", Mover::By::Velocity, true,
                                false, true, true, false},
                      MoverCase{"KinematicBodyWithTriggerChild", Mover::By::MovePosition, true,
                                true, true, false, false},
                      MoverCase{"BareTriggerMovedByItsTransform", Mover::By::Transform, false, true,
                                false, false, false},
                      MoverCase{"BareTriggerIntoSphereZone", Mover::By::Transform, false, true,
                                false, false, true},
                      MoverCase{"BareCapsuleTriggerIntoSphereZone", Mover::By::Transform, false,
                                true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SilenceCase {
  const char* name;
  const char* object;  // "zone" or "mover"
  bool deactivate;     // deactivate the object; otherwise disable its collider
};

class OverlapEnd : public ::testing::TestWithParam<SilenceCase> {};

// Disabling a collider or deactivating its object mid-overlap ends the overlap with no exit on
// either side and no stays while off; bringing it back while still overlapping gives both sides
// a fresh enter, then stays again.
TEST_P(OverlapEnd, IsSilentAndComingBackEntersAfresh) {
  const SilenceCase& c = GetParam();
  World w;
  GameObject& zone = w.Box("zone", {0, 1, 0}, {2, 2, 2}, true);
  w.Record(zone);
  GameObject& mover = w.engine.CreateObject("mover");
  mover.transform().SetPosition({0.2f, 1, 0});
  mover.AddComponent<Rigidbody>().useGravity = false;
  mover.AddComponent<SphereCollider>().radius = 0.3f;
  w.Record(mover);

  w.RunSteps(5);
  ASSERT_EQ(w.reports.Count("zone", "TriggerEnter"), 1);
  ASSERT_EQ(w.reports.Count("mover", "TriggerEnter"), 1);

  GameObject& target = std::string(c.object) == "zone" ? zone : mover;
  Collider* collider = target.GetComponent<Collider>();
  auto set = [&](bool on) {
    if (c.deactivate)
      target.SetActive(on);
    else
      collider->SetEnabled(on);
  };
  set(false);
  w.reports.all.clear();
  w.RunSteps(10);
  EXPECT_TRUE(w.reports.all.empty())
      << w.reports.all.front().receiver << " " << w.reports.all.front().what;

  set(true);
  w.RunSteps(3);
  for (const char* who : {"zone", "mover"}) {
    SCOPED_TRACE(who);
    EXPECT_EQ(w.reports.Count(who, "TriggerEnter"), 1);
    EXPECT_EQ(w.reports.Count(who, "TriggerStay"), 2);
    EXPECT_EQ(w.reports.Count(who, "TriggerExit"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, OverlapEnd,
                         ::testing::Values(SilenceCase{"ZoneColliderDisabled", "zone", false},
                                           SilenceCase{"ZoneDeactivated", "zone", true},
                                           SilenceCase{"MoverColliderDisabled", "mover", false},
                                           SilenceCase{"MoverDeactivated", "mover", true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A trap zone that, when the victim comes in, deactivates it and has itself destroyed.
class Saboteur : public Component {
 public:
  explicit Saboteur(int* strikes) : strikes_(strikes) {}
  void OnTriggerEnter(Collider& other) override {
    if (other.gameObject().name() != "victim") return;
    other.gameObject().SetActive(false);
    engine().Destroy(gameObject());
    ++*strikes_;
  }

 private:
  int* strikes_;  // outlives the trap
};

}  // namespace

// Callbacks that deactivate the other object and destroy their own in the middle of a step's
// reports: the overlaps they end hear nothing more (no late enter, no exit), the reports that
// came before still arrived, and nothing dangles. Trap, witness and victim are bare triggers
// overlapping each other; the trap was created first, so its reports go out first.
TEST(Physics, CallbacksMayEndTheOverlapsTheyAreToldAbout) {
  World w;
  GameObject& trap = w.Box("trap", {0, 1, 0}, {2, 2, 2}, true);
  int strikes = 0;
  trap.AddComponent<Saboteur>(&strikes);
  w.Record(trap);  // after the saboteur: hears the victim's enter only if the check is missed
  GameObject& witness = w.Box("witness", {0, 1, 0}, {2, 2, 2}, true);
  w.Record(witness);
  GameObject& victim = w.engine.CreateObject("victim");
  victim.transform().SetPosition({0, 1, 0});
  victim.AddComponent<SphereCollider>().isTrigger = true;
  w.Record(victim);

  w.RunSteps(10);
  EXPECT_EQ(strikes, 1);
  EXPECT_FALSE(victim.activeSelf());
  EXPECT_TRUE(w.reports.Of("victim").empty()) << "the trap took the victim out before its turn";
  const auto heard = w.reports.Of("witness");
  ASSERT_EQ(heard.size(), 1u) << "the trap's enter only: no exit when it went, no victim";
  EXPECT_EQ(heard[0].what, "TriggerEnter");
  EXPECT_EQ(heard[0].other, "trap");
  const auto trapHeard = w.reports.Of("trap");
  ASSERT_EQ(trapHeard.size(), 1u);
  EXPECT_EQ(trapHeard[0].other, "witness");
  EXPECT_EQ(w.physics().colliderCount(), 2u) << "ground and witness are left";
}

// ---------------------------------------------------------------- trigger report filters

namespace {

struct FilterCase {
  const char* name;
  const char* zoneTags;      // the zone's reportTags, separated by spaces
  std::uint32_t zoneLayers;  // the zone's reportLayers
  enum class Visitor { BareTrigger, PassiveTrigger, BodyWithTriggerChild, SolidBody } visitor;
  const char* visitorTag;  // on the visitor's collider object
  int visitorLayer;        // ditto
  bool zoneHears, visitorHears;
};

using Visitor = FilterCase::Visitor;
class TriggerFilter : public ::testing::TestWithParam<FilterCase> {};

}  // namespace

// A body-less trigger zone overlaps one visitor. The zone hears only what its filter wants (tag
// of the visitor's object or of the body it rides on, and its layer); the visitor hears the zone
// unless its own filter says otherwise; a pair neither side wants is not even tested.
TEST_P(TriggerFilter, ReportsGoOnlyToTheSidesThatWantThem) {
  const FilterCase& c = GetParam();
  World w;
  GameObject& zone = w.Box("zone", {0, 1, 0}, {4, 2, 4}, true);
  auto& zoneBox = *zone.GetComponent<BoxCollider>();
  std::istringstream tags(c.zoneTags);
  std::vector<std::string> wanted;
  for (std::string tag; tags >> tag;) wanted.push_back(tag);
  zoneBox.reportTags = wanted;
  zoneBox.reportLayers = c.zoneLayers;
  w.Record(zone);

  GameObject& visitor = w.engine.CreateObject("visitor");
  visitor.transform().SetPosition({0.5f, 1, 0});
  GameObject* holder = &visitor;
  if (c.visitor == Visitor::BodyWithTriggerChild || c.visitor == Visitor::SolidBody) {
    visitor.SetTag("Player");  // the body's tag; the collider's own object may say otherwise
    visitor.AddComponent<Rigidbody>().useGravity = false;
  }
  if (c.visitor == Visitor::BodyWithTriggerChild)
    holder = &w.engine.CreateObject("detector", &visitor);
  holder->SetTag(c.visitorTag);
  holder->SetLayer(c.visitorLayer);
  auto& sphere = holder->AddComponent<SphereCollider>();
  sphere.radius = 0.5f;
  sphere.isTrigger = c.visitor != Visitor::SolidBody;
  if (c.visitor == Visitor::PassiveTrigger) sphere.reportLayers = 0;
  w.Record(*holder);

  w.RunSteps(4);
  EXPECT_EQ(w.physics().triggerTestsLastStep(), c.zoneHears || c.visitorHears ? 1u : 0u);
  EXPECT_EQ(w.reports.Count("zone", "TriggerEnter"), c.zoneHears ? 1 : 0);
  EXPECT_EQ(w.reports.Count("zone", "TriggerStay"), c.zoneHears ? 3 : 0);
  EXPECT_EQ(w.reports.Count(holder->name(), "TriggerEnter"), c.visitorHears ? 1 : 0);
  EXPECT_EQ(w.reports.Count(holder->name(), "TriggerStay"), c.visitorHears ? 3 : 0);
  visitor.transform().SetPosition({10, 1, 0});
  w.RunSteps(1);
  EXPECT_EQ(w.reports.Count("zone", "TriggerExit"), c.zoneHears ? 1 : 0);
  EXPECT_EQ(w.reports.Count(holder->name(), "TriggerExit"), c.visitorHears ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerFilter,
    ::testing::Values(
        FilterCase{"DefaultWantsEverything", "", ~0u, Visitor::BareTrigger, "tree", 0, true, true},
        FilterCase{"OtherTagIsHeardByTheOtherSideOnly", "Player", ~0u, Visitor::BareTrigger, "tree",
                   0, false, true},
        FilterCase{"NeitherWantsTheOtherSoNoTest", "Player", ~0u, Visitor::PassiveTrigger, "tree",
                   0, false, false},
        FilterCase{"AnyTagOfTheListCounts", "NPC tree", ~0u, Visitor::PassiveTrigger, "tree", 0,
                   true, false},
        FilterCase{"TriggerRidingATaggedBody", "Player", ~0u, Visitor::BodyWithTriggerChild,
                   "detector2", 0, true, true},
        FilterCase{"SolidBodyAlwaysHears", "Player", ~0u, Visitor::SolidBody, "Player", 0, true,
                   true},
        FilterCase{"SolidBodyOfAnotherTag", "Player", ~0u, Visitor::SolidBody, "NPC", 0, false,
                   true},
        FilterCase{"LayerInTheMask", "", 1u << 3, Visitor::PassiveTrigger, "tree", 3, true, false},
        FilterCase{"LayerOutsideTheMask", "", 1u << 3, Visitor::PassiveTrigger, "tree", 0, false,
                   false},
        FilterCase{"TagAndLayerMustBothFit", "tree", 1u << 3, Visitor::PassiveTrigger, "tree", 0,
                   false, false},
        FilterCase{"TwoPassiveTriggers", "", 0u, Visitor::PassiveTrigger, "tree", 0, false,
                   false},
        FilterCase{"PassiveZoneHeardByABareTrigger", "", 0u, Visitor::BareTrigger, "tree", 0,
                   false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A filter is read every step: the zone that stops wanting a visitor it overlaps hears its exit
// then (the visitor, still wanting the zone, keeps its stays), and one that wants it again hears
// a fresh enter.
TEST(Physics, ChangingATriggerFilterMidOverlapExitsAndEntersThatSideOnly) {
  World w;
  GameObject& zone = w.Box("zone", {0, 1, 0}, {4, 2, 4}, true);
  auto& filter = *zone.GetComponent<BoxCollider>();
  w.Record(zone);
  GameObject& visitor = w.Box("visitor", {0, 1, 0}, {1, 1, 1}, true);
  visitor.SetTag("NPC");
  w.Record(visitor);

  w.RunSteps(3);
  filter.reportTags = {"Player"};
  w.RunSteps(3);
  filter.reportTags = {"NPC"};
  w.RunSteps(2);

  std::vector<std::string> zoneHeard;
  for (const Report& r : w.reports.Of("zone")) zoneHeard.push_back(r.what);
  EXPECT_EQ(zoneHeard, (std::vector<std::string>{"TriggerEnter", "TriggerStay", "TriggerStay",
                                                 "TriggerExit", "TriggerEnter", "TriggerStay"}));
  EXPECT_EQ(w.reports.Count("visitor", "TriggerEnter"), 1);
  EXPECT_EQ(w.reports.Count("visitor", "TriggerStay"), 7) << "a stay on every later step";
  EXPECT_EQ(w.reports.Count("visitor", "TriggerExit"), 0);
}

// Two still triggers that do not want each other are kept out of the per-step pair work; a
// change that makes one want the other, made while they stand in each other, is heard at the next
// step all the same: the other's tag, its layer, the listener's own tags or layers.
TEST(Physics, StillTriggersThatComeToWantEachOtherReportAtTheNextStep) {
  struct Change {
    const char* name;
    std::vector<std::string> zoneTags;  // the zone's filter before the change
    std::uint32_t zoneLayers;
    void (*apply)(GameObject& rock, BoxCollider& zone);
  };
  constexpr std::uint32_t kAllButFive = ~(1u << 5);
  const Change changes[] = {
      {"the rock's tag", {"Player"}, ~0u, [](GameObject& r, BoxCollider&) { r.SetTag("Player"); }},
      {"the rock's layer", {}, kAllButFive, [](GameObject& r, BoxCollider&) { r.SetLayer(3); }},
      {"the zone's tags", {"Player"}, ~0u,
       [](GameObject&, BoxCollider& zone) { zone.reportTags = {"Player", "rock"}; }},
      {"the zone's layers", {}, kAllButFive,
       [](GameObject&, BoxCollider& zone) { zone.reportLayers = ~0u; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    World w;
    GameObject& zone = w.Box("zone", {0, 1, 0}, {4, 2, 4}, true);
    auto& filter = *zone.GetComponent<BoxCollider>();
    filter.reportTags = change.zoneTags;
    filter.reportLayers = change.zoneLayers;
    w.Record(zone);
    GameObject& rock = w.Box("rock", {0, 1, 0}, {1, 1, 1}, true);
    rock.SetTag("rock");
    rock.SetLayer(5);
    rock.GetComponent<BoxCollider>()->reportLayers = 0;  // passive: wants nothing itself
    w.RunSteps(3);
    ASSERT_EQ(w.reports.Count("zone", "TriggerEnter"), 0);
    ASSERT_EQ(w.physics().triggerTestsLastStep(), 0u);
    change.apply(rock, filter);
    w.RunSteps(2);
    EXPECT_EQ(w.reports.Count("zone", "TriggerEnter"), 1);
    EXPECT_EQ(w.reports.Count("zone", "TriggerStay"), 1);
    EXPECT_EQ(w.physics().triggerTestsLastStep(), 1u);
    rock.transform().SetPosition({10, 1, 0});
    w.RunSteps(1);
    EXPECT_EQ(w.reports.Count("zone", "TriggerExit"), 1);
  }
}

// A world at rest (two bare triggers in each other, a crate and an idle avatar asleep on the
// ground) runs fast frames of 2 or 3 steps: steps that find nothing changed are not simulated,
// yet they report a stay each, and a change made just before the second step of a frame (by a
// FixedUpdate) is heard at that very step.
TEST(Physics, RestingStepsStillReportAndSeeAChangeMadeBetweenTwoStepsOfAFrame) {
  enum class Then { Stays, Exits, Silent };  // what a side hears from the changed step on
  struct Change {
    const char* name;
    void (*apply)(GameObject& zone, BoxCollider& box, SphereCollider& visitor);
    Then zone, visitor;
  };
  const Change changes[] = {
      {"zone moved away",
       [](GameObject& z, BoxCollider&, SphereCollider&) { z.transform().SetPosition({9, 1, 0}); },
       Then::Exits, Then::Exits},
      {"zone shrunk",
       [](GameObject&, BoxCollider& b, SphereCollider&) { b.size = {0.1f, 0.1f, 0.1f}; },
       Then::Exits, Then::Exits},
      {"zone centre moved",
       [](GameObject&, BoxCollider& b, SphereCollider&) { b.center = {9, 0, 0}; }, Then::Exits,
       Then::Exits},
      {"zone stops wanting the visitor",
       [](GameObject&, BoxCollider& b, SphereCollider&) { b.reportTags = {"Player"}; },
       Then::Exits, Then::Stays},
      {"visitor stops wanting the zone",
       [](GameObject&, BoxCollider&, SphereCollider& v) { v.reportLayers = 0; }, Then::Stays,
       Then::Exits},
      {"visitor's layer leaves the zone's filter",
       [](GameObject&, BoxCollider& b, SphereCollider& v) {
         b.reportLayers = ~(1u << 4);
         v.gameObject().SetLayer(4);
       },
       Then::Exits, Then::Stays},
      {"visitor disabled",
       [](GameObject&, BoxCollider&, SphereCollider& v) { v.SetEnabled(false); }, Then::Silent,
       Then::Silent},
  };
  // Applies the change before the second step of the frame it is armed in.
  class Changer : public Component {
   public:
    explicit Changer(const StepClock* clock) : clock_(clock) {}
    std::function<void()> change;
    int changedAt = -1;  // the step that followed the change
    void FixedUpdate() override {
      if (++stepsThisFrame_ == 2 && change) {
        change();
        change = nullptr;
        changedAt = clock_->steps;  // the clock's FixedUpdate has counted this step already
      }
    }
    void Update() override { stepsThisFrame_ = 0; }

   private:
    const StepClock* clock_;
    int stepsThisFrame_ = 0;
  };
  constexpr double kFastFrame = 1.0 / 20;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    World w;
    auto& changer = w.engine.CreateObject("changer").AddComponent<Changer>(w.clock);
    GameObject& zone = w.Box("zone", {0, 1, 0}, {2, 2, 2}, true);
    auto& box = *zone.GetComponent<BoxCollider>();
    w.Record(zone);
    GameObject& visitor = w.engine.CreateObject("visitor");
    visitor.transform().SetPosition({0.5f, 1, 0});
    auto& sphere = visitor.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.3f;
    w.Record(visitor);
    GameObject& crate = w.Box("crate", {5, 0.5f, 0}, {1, 1, 1});
    auto& crateBody = crate.AddComponent<Rigidbody>();
    GameObject& avatar = w.engine.CreateObject("avatar");
    avatar.transform().SetPosition({-5, 0, 0});
    avatar.AddComponent<CapsuleCollider>().center = {0, 1, 0};
    auto& avatarBody = avatar.AddComponent<Rigidbody>();
    avatarBody.constraints = RigidbodyConstraints::FreezeRotation;
    RootMotionReceiver& idle = avatarBody;

    for (int frame = 0; frame < 100; ++frame) {  // 5 s: the bodies settle and fall asleep
      idle.ApplyRootMotion({}, static_cast<float>(kFastFrame));
      w.engine.Step(kFastFrame);
    }
    ASSERT_TRUE(crateBody.IsSleeping());
    ASSERT_TRUE(avatarBody.IsSleeping()) << "standing still lets the avatar sleep";
    const std::size_t resting = w.physics().restingSteps();
    const int stepsBefore = w.clock->steps;
    w.engine.Step(kFastFrame);
    w.engine.Step(kFastFrame);
    ASSERT_EQ(w.physics().restingSteps(), resting + (w.clock->steps - stepsBefore))
        << "a world at rest runs no simulated steps";
    for (const char* who : {"zone", "visitor"}) {
      SCOPED_TRACE(who);
      ASSERT_EQ(w.reports.Count(who, "TriggerEnter"), 1);
      ASSERT_EQ(w.reports.Count(who, "TriggerStay"), w.clock->steps - 1) << "a stay every step";
    }

    w.reports.all.clear();
    const int frameStart = w.clock->steps;
    changer.change = [&] { change.apply(zone, box, sphere); };
    w.engine.Step(kFastFrame);
    w.engine.Step(kFastFrame);
    ASSERT_EQ(changer.changedAt, frameStart + 2);
    for (const auto& [who, then] :
         {std::pair{"zone", change.zone}, std::pair{"visitor", change.visitor}}) {
      SCOPED_TRACE(who);
      const auto exits = w.reports.Of(who, "TriggerExit");
      ASSERT_EQ(exits.size(), then == Then::Exits ? 1u : 0u);
      if (then == Then::Exits) {
        EXPECT_EQ(exits[0].step, changer.changedAt);
      }
      const auto stays = w.reports.Of(who, "TriggerStay");
      ASSERT_FALSE(stays.empty());
      EXPECT_EQ(stays.front().step, frameStart + 1);
      EXPECT_EQ(stays.back().step, then == Then::Stays ? w.clock->steps : frameStart + 1);
      EXPECT_EQ(w.reports.Count(who, "TriggerEnter"), 0);
    }
  }
}

// ---------------------------------------------------------------- solid contacts

// A ball lands on the ground and rests: one enter on each side (normals pointing away from
// the other, the point under the ball), no flicker while it rests, one exit when it leaves.
// Falling through a trigger zone on the way gives trigger reports, never contact ones; two
// static colliders that overlap never report at all.
TEST(Physics, SolidContactEntersOnLandingAndExitsOnLiftOff) {
  World w;
  w.Record(*w.engine.FindIncludingInactive("ground"));
  GameObject& zone = w.Box("zone", {1, 1.5f, 1}, {2, 1, 2}, true);
  w.Record(zone);
  GameObject& bench = w.Box("bench", {5, 0, 5}, {1, 1, 1});
  w.Record(bench);
  GameObject& ball = w.engine.CreateObject("ball");
  ball.transform().SetPosition({1, 3, 1});
  auto& rb = ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  w.Record(ball);

  w.RunSteps(100);
  ASSERT_EQ(w.reports.Count("ball", "CollisionEnter"), 1);
  ASSERT_EQ(w.reports.Count("ground", "CollisionEnter"), 1);
  EXPECT_EQ(w.reports.Count("ball", "CollisionExit"), 0) << "no flicker while resting";
  const Report landing = w.reports.Of("ball", "CollisionEnter")[0];
  EXPECT_EQ(landing.other, "ground");
  EXPECT_NEAR(landing.normal.y, 1, 1e-3f);
  EXPECT_NEAR(landing.point.x, 1, 0.01f);
  EXPECT_NEAR(landing.point.y, 0, 0.1f) << "found up to a step's fall (15 cm) into the ground";
  EXPECT_NEAR(w.reports.Of("ground", "CollisionEnter")[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(w.reports.Count("ball", "TriggerEnter"), 1);
  EXPECT_EQ(w.reports.Count("ball", "TriggerExit"), 1);
  EXPECT_EQ(w.reports.Count("zone", "CollisionEnter"), 0);
  EXPECT_TRUE(w.reports.Of("bench").empty());

  rb.SetVelocity({0, 3, 0});
  w.RunSteps(20);
  EXPECT_EQ(w.reports.Count("ball", "CollisionExit"), 1);
  EXPECT_EQ(w.reports.Count("ground", "CollisionExit"), 1);
  EXPECT_EQ(w.reports.Of("ground", "CollisionExit")[0].other, "ball");
}

// ---------------------------------------------------------------- queries

namespace {

struct CastScene {
  World w;
  GameObject* avatar;
  GameObject* pack;
  CastScene() {
    w.Box("zone", {0, 1, 0}, {2, 1, 2}, true);  // y 0.5 .. 1.5
    w.Box("crate", {5, 0.5f, 0}, {1, 1, 1}).SetLayer(3);
    GameObject& big = w.Box("big", {0, 0, 5}, {1, 1, 1});  // y -1 .. 1 once scaled
    big.transform().SetLocalScale({2, 2, 2});
    avatar = &w.engine.CreateObject("avatar");
    avatar->transform().SetPosition({-5, 1, 0});
    avatar->AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeAll;
    auto& capsule = avatar->AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 2;  // y 0 .. 2
    pack = &w.engine.CreateObject("pack", avatar);
    pack->transform().SetLocalPosition({0, 1, -1});
    pack->AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};  // y 1.75 .. 2.25 at z -1
  }
};

struct CastCase {
  const char* name;
  float radius;  // 0: a ray
  Vec3 origin, direction;
  QueryTriggers triggers;
  std::uint32_t layers;
  bool ignoreAvatar;
  const char* expected;  // object of the collider hit, "" for none
  Vec3 point;
  float distance;
};

class Casts : public ::testing::TestWithParam<CastCase> {};

}  // namespace

TEST_P(Casts, ReturnTheColliderAndPointAndHonourTheirFilters) {
  const CastCase& c = GetParam();
  CastScene scene;
  scene.w.RunSteps(1);
  PhysicsWorld& physics = scene.w.physics();
  const GameObject* ignore = c.ignoreAvatar ? scene.avatar : nullptr;
  auto hit =
      c.radius > 0
          ? physics.SphereCast(c.origin, c.radius, c.direction, 20, c.triggers, c.layers, ignore)
          : physics.Raycast(c.origin, c.direction, 20, c.triggers, c.layers, ignore);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  ASSERT_TRUE(hit->collider);
  EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
  EXPECT_NEAR(hit->point.x, c.point.x, 0.02f);
  EXPECT_NEAR(hit->point.y, c.point.y, 0.02f);
  EXPECT_NEAR(hit->point.z, c.point.z, 0.02f);
  EXPECT_NEAR(hit->distance, c.distance, 0.02f);
  EXPECT_NEAR(hit->normal.Length(), 1, 1e-3f);
}

constexpr Vec3 kDown{0, -1, 0};
constexpr auto kIgnore = QueryTriggers::Ignore;
constexpr auto kCollide = QueryTriggers::Collide;

INSTANTIATE_TEST_SUITE_P(
    Physics, Casts,
    ::testing::Values(
        CastCase{
            "RaySkipsTriggers", 0, {0, 5, 0}, kDown, kIgnore, ~0u, false, "ground", {0, 0, 0}, 5},
        CastCase{"RayHitsTriggersWhenAsked",
                 0,
                 {0, 5, 0},
                 kDown,
                 kCollide,
                 ~0u,
                 false,
                 "zone",
                 {0, 1.5f, 0},
                 3.5f},
        CastCase{"RayHitsTheCrateOnItsLayer",
                 0,
                 {5, 5, 0},
                 kDown,
                 kIgnore,
                 ~0u,
                 false,
                 "crate",
                 {5, 1, 0},
                 4},
        CastCase{"RaySkipsMaskedLayers",
                 0,
                 {5, 5, 0},
                 kDown,
                 kIgnore,
                 ~(1u << 3),
                 false,
                 "ground",
                 {5, 0, 0},
                 5},
        CastCase{
            "RaySeesScaledSize", 0, {0, 5, 5}, kDown, kIgnore, ~0u, false, "big", {0, 1, 5}, 4},
        CastCase{"RayFindsTheBodysCapsule",
                 0,
                 {-5, 5, 0},
                 kDown,
                 kIgnore,
                 ~0u,
                 false,
                 "avatar",
                 {-5, 2, 0},
                 3},
        CastCase{"RayFindsTheRightPartOfACompound",
                 0,
                 {-5, 5, -1},
                 kDown,
                 kIgnore,
                 ~0u,
                 false,
                 "pack",
                 {-5, 2.25f, -1},
                 2.75f},
        CastCase{"RayFromInsideTheAvatarIgnoresIt",
                 0,
                 {-5, 1, 0},
                 kDown,
                 kIgnore,
                 ~0u,
                 true,
                 "ground",
                 {-5, 0, 0},
                 1},
        CastCase{"RayIgnoringTheAvatarSkipsItsParts",
                 0,
                 {-5, 5, -1},
                 kDown,
                 kIgnore,
                 ~0u,
                 true,
                 "ground",
                 {-5, 0, -1},
                 5},
        CastCase{"RayMissesUpwards", 0, {0, 5, 0}, {0, 1, 0}, kCollide, ~0u, false, "", {}, 0},
        CastCase{"RayStopsAtMaxDistance", 0, {0, 25, 0}, kDown, kIgnore, ~0u, false, "", {}, 0},
        CastCase{"SphereSkipsTriggers",
                 0.5f,
                 {0, 5, 0},
                 kDown,
                 kIgnore,
                 ~0u,
                 false,
                 "ground",
                 {0, 0, 0},
                 4.5f},
        CastCase{"SphereHitsTriggersWhenAsked",
                 0.5f,
                 {0, 5, 0},
                 kDown,
                 kCollide,
                 ~0u,
                 false,
                 "zone",
                 {0, 1.5f, 0},
                 3},
        // 3.6 on a sharp edge; Bullet rounds box edges by its 4 cm margin.
        CastCase{"SphereGrazesTheCrateEdge",
                 0.5f,
                 {4.2f, 5, 0},
                 kDown,
                 kIgnore,
                 ~0u,
                 false,
                 "crate",
                 {4.5f, 1, 0},
                 3.62f}),
    [](const auto& info) { return std::string(info.param.name); });

// What a cast sees follows the scene: a collider enabled since the last step is there at once,
// a disabled one is gone at once, a moved one is found at its new place after the next step.
TEST(Physics, CastsSeeCollidersEnabledDisabledAndMovedAtRunTime) {
  World w;
  w.RunSteps(1);
  PhysicsWorld& physics = w.physics();
  GameObject& crate = w.Box("crate", {0, 0.5f, 0}, {1, 1, 1});
  auto down = [&](float x) {
    auto hit = physics.Raycast({x, 5, 0}, kDown, 10);
    return hit ? hit->collider->gameObject().name() : std::string();
  };
  EXPECT_EQ(down(0), "crate");
  crate.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(down(0), "ground");
  crate.GetComponent<Collider>()->SetEnabled(true);
  crate.transform().SetPosition({3, 0.5f, 0});
  w.RunSteps(1);
  EXPECT_EQ(down(0), "ground");
  EXPECT_EQ(down(3), "crate");

  auto near = physics.OverlapSphere({3, 1, 0}, 0.2f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->gameObject().name(), "crate");
}

// ---------------------------------------------------------------- following the scene

struct FollowCase {
  const char* name;
  enum class Change {
    MoveParent,
    MoveGrandparent,
    RotateParent,
    ScaleParent,
    Reparent,
    MoveParentWhileInactive
  } change;
  bool trigger;    // the part is a trigger (else a solid, which the zone hears only on a body)
  bool body;       // the part's parent carries a kinematic body
  Vec3 partLocal;  // where the part sits under its parent
};

class FollowAncestors : public ::testing::TestWithParam<FollowCase> {};

// The physics world only reads again the poses of objects whose chain changed: a part whose own
// values never change must still follow a parent (or grandparent) moved, turned or scaled after
// the part was last read, and an object put under a parent that moved long ago must be found
// under it, even when its local values stay the same.
TEST_P(FollowAncestors, APartMovesWithWhateverIsAboveIt) {
  const FollowCase& c = GetParam();
  using Change = FollowCase::Change;
  World w;
  GameObject& zone = w.Box("zone", {5, 1, 0}, {1, 1, 1}, true);
  w.Record(zone);
  GameObject& train = w.engine.CreateObject("train");
  GameObject& cart = w.engine.CreateObject("cart", &train);
  cart.transform().SetLocalPosition({0, 1, 0});
  if (c.body) {
    auto& rb = cart.AddComponent<Rigidbody>();
    rb.isKinematic = true;
  }
  GameObject& dock = w.engine.CreateObject("dock");
  dock.transform().SetPosition({5, 0, 0});
  const bool reparent = c.change == Change::Reparent;
  GameObject& part = w.engine.CreateObject("part", reparent ? nullptr : &cart);
  part.transform().SetLocalPosition(c.partLocal);
  auto& sphere = part.AddComponent<SphereCollider>();
  sphere.radius = 0.25f;
  sphere.isTrigger = c.trigger;
  w.RunSteps(2);  // every pose read and pushed
  const Vec3 before = part.transform().position();
  ASSERT_EQ(w.reports.Count("zone", "TriggerEnter"), 0);

  switch (c.change) {
    case Change::MoveParent: cart.transform().SetPosition({5, 1, 0}); break;
    case Change::MoveGrandparent: train.transform().SetPosition({5, 0, 0}); break;
    case Change::RotateParent: cart.transform().SetLocalEulerAngles({0, 90, 0}); break;
    case Change::ScaleParent: cart.transform().SetLocalScale({2.5f, 2.5f, 2.5f}); break;
    case Change::Reparent: part.SetParent(&dock, false); break;
    case Change::MoveParentWhileInactive:
      part.SetActive(false);
      w.RunSteps(1);
      cart.transform().SetPosition({5, 1, 0});
      w.RunSteps(1);
      part.SetActive(true);
      break;
  }
  ASSERT_NEAR(part.transform().position().x, 5, 1e-4f) << "the case puts the part in the zone";
  w.RunSteps(2);

  auto found = [&](Vec3 at) {
    for (Collider* hit : w.physics().OverlapSphere(at, 0.05f, QueryTriggers::Collide))
      if (hit == &sphere) return true;
    return false;
  };
  EXPECT_TRUE(found({5, 1, 0}));
  EXPECT_FALSE(found(before));
  EXPECT_EQ(w.reports.Count("zone", "TriggerEnter"), c.trigger || c.body ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, FollowAncestors,
    ::testing::Values(
        FollowCase{"TriggerUnderMovedParent", FollowCase::Change::MoveParent, true, false, {}},
        FollowCase{"SolidUnderMovedParent", FollowCase::Change::MoveParent, false, false, {}},
        FollowCase{"TriggerUnderMovedGrandparent", FollowCase::Change::MoveGrandparent, true,
                   false, {}},
        FollowCase{"TriggerUnderTurnedParent", FollowCase::Change::RotateParent, true, false,
                   {0, 0, 5}},
        FollowCase{"SolidUnderScaledParent", FollowCase::Change::ScaleParent, false, false,
                   {2, 0, 0}},
        FollowCase{"TriggerOnKinematicBodyMovedByItsTransform", FollowCase::Change::MoveParent,
                   true, true, {}},
        FollowCase{"TriggerReparentedUnderAParentMovedLongAgo", FollowCase::Change::Reparent, true,
                   false, {0, 1, 0}},
        FollowCase{"SolidOnKinematicBodyScaledWithIt", FollowCase::Change::ScaleParent, false,
                   true, {2, 0, 0}},
        FollowCase{"SolidOnKinematicBodyTurnedWithIt", FollowCase::Change::RotateParent, false,
                   true, {0, 0, 5}},
        FollowCase{"TriggerBackFromInactiveUnderAParentMovedMeanwhile",
                   FollowCase::Change::MoveParentWhileInactive, true, false, {}},
        FollowCase{"SolidOnBodyBackFromInactiveUnderAParentMovedMeanwhile",
                   FollowCase::Change::MoveParentWhileInactive, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });
