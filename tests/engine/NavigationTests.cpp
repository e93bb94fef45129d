// Pins navigation: agents walk round obstacles to their destination and stop there, drop out of
// the crowd while disabled and pick up their walk where they stand, snap unreachable or off-mesh
// destinations to what they can reach and say so, and the mesh follows scene loads and rebakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshSystem;
using engine::NavPathStatus;
using engine::Vec3;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Bake defaults: the walkable ground keeps this far off edges and obstacles, give or take the
// rasterisation (0.25 m cells).
constexpr float kErosion = 0.5f;
constexpr float kCellSlack = 0.4f;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavigationTest : public ::testing::Test {
 protected:
  NavMeshSystem& nav() { return engine.GetSystem<NavMeshSystem>(); }

  // A box of ground whose top face is at y = 0, spanning [x0, x1] x [z0, z1].
  GameObject& Ground(float x0, float x1, float z0, float z1, GameObject* parent = nullptr) {
    GameObject& g = engine.CreateObject("Ground", parent);
    g.transform().SetPosition({(x0 + x1) / 2, -0.5f, (z0 + z1) / 2});
    g.AddComponent<engine::NavWalkable>(Vec3{x1 - x0, 1, z1 - z0});
    return g;
  }
  // A 3 m tall box (a stand) on the ground over [x0, x1] x [z0, z1]. Taller than an agent, so
  // the ground inside its walls would be walkable unless the bake marks it.
  GameObject& Obstacle(float x0, float x1, float z0, float z1) {
    GameObject& o = engine.CreateObject("Obstacle");
    o.transform().SetPosition({(x0 + x1) / 2, 1.5f, (z0 + z1) / 2});
    o.AddComponent<engine::NavObstacle>(Vec3{x1 - x0, 3, z1 - z0});
    return o;
  }
  NavMeshAgent& Agent(Vec3 at, const std::string& name = "Visitor") {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }
  // Steps whole frames until `done` holds; the frame count, or -1 after `maxFrames`.
  int RunUntil(int maxFrames, const std::function<bool()>& done) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return frame;
      engine.Step(kFrame);
    }
    return done() ? maxFrames : -1;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }

  engine::Engine engine;
};

Vec3 PositionOf(const NavMeshAgent& a) { return a.transform().position(); }

TEST_F(NavigationTest, AgentWalksRoundAnObstacleAndStopsWithinStoppingDistance) {
  // A wall across most of a 30 x 12 m yard, between the visitor and where it is going.
  Ground(-15, 15, -6, 6);
  Obstacle(-1, 1, -4, 4);
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.SetStoppingDistance(0.5f);
  agent.SetAngularSpeed(120);
  const Vec3 goal{8, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.pathPending());

  engine.Step(kFrame);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  // Measured along the way round the wall, not straight through it.
  EXPECT_GT(agent.remainingDistance(), 17.0f);

  Vec3 last = PositionOf(agent);
  Vec3 lastVelocity = agent.velocity();
  engine::Quat lastRotation = agent.transform().rotation();
  const float dt = static_cast<float>(kFrame);
  const float maxStep = agent.speed() * dt * 1.02f + 1e-3f;
  const float maxSpeedChange = agent.acceleration() * dt * 1.05f + 1e-3f;
  const float maxTurn = agent.angularSpeed() * dt + 0.5f;
  auto checkFrame = [&] {
    const Vec3 p = PositionOf(agent);
    EXPECT_FALSE(p.x > -1 && p.x < 1 && p.z > -4 && p.z < 4)
        << "inside the wall at " << p.x << ", " << p.z;
    EXPECT_LE(FlatDistance(p, last), maxStep);
    EXPECT_LE((agent.velocity() - lastVelocity).Length(), maxSpeedChange) << "no braking";
    const engine::Quat r = agent.transform().rotation();
    EXPECT_LE(engine::Quat::Angle(r, lastRotation), maxTurn);
    last = p;
    lastVelocity = agent.velocity();
    lastRotation = r;
  };
  const int frames = RunUntil(900, [&] {
    checkFrame();
    return agent.hasArrived();
  });
  ASSERT_GE(frames, 0) << "never arrived; stuck at " << PositionOf(agent).x << ", "
                       << PositionOf(agent).z;

  // It came round the south end of the wall heading east, and faces that way.
  EXPECT_GT(agent.transform().forward().x, 0.5f);
  const Vec3 arrivedAt = PositionOf(agent);
  EXPECT_LE(FlatDistance(arrivedAt, goal), 0.5f + 0.1f);
  EXPECT_GE(FlatDistance(arrivedAt, goal), 0.3f) << "walked past its stopping distance";
  for (int i = 0; i < 60; ++i) {
    engine.Step(kFrame);
    checkFrame();
  }
  EXPECT_LT(FlatDistance(PositionOf(agent), arrivedAt), 0.1f) << "did not stay stopped";
  EXPECT_LT(agent.velocity().Length(), 0.01f);
  EXPECT_TRUE(agent.hasArrived());
}

enum class TakeOut { DisableComponent, DeactivateObject };

class AgentTakenOutMidWalk : public NavigationTest, public ::testing::WithParamInterface<TakeOut> {
 protected:
  void SetOut(NavMeshAgent& agent, bool out) {
    if (GetParam() == TakeOut::DisableComponent)
      agent.SetEnabled(!out);
    else
      agent.gameObject().SetActive(!out);
  }
};

TEST_P(AgentTakenOutMidWalk, StandsStillOutOfTheCrowdAndResumesFromWhereItIsPut) {
  // A visitor heading across the park boards a ride halfway: the ride takes it out of the
  // crowd, carries it elsewhere, and lets it off to walk on.
  Ground(-20, 20, -6, 6);
  NavMeshAgent& agent = Agent({-15, 0, 0});
  const Vec3 goal{15, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  Run(60);
  ASSERT_GT(PositionOf(agent).x, -14.0f);
  ASSERT_EQ(nav().crowdAgentCount(), 1);

  SetOut(agent, true);
  EXPECT_EQ(nav().crowdAgentCount(), 0);
  const Vec3 heldAt = PositionOf(agent);
  Run(60);
  EXPECT_EQ(PositionOf(agent), heldAt);
  EXPECT_FALSE(agent.hasArrived());

  const Vec3 letOffAt{-5, 0, 3};
  agent.transform().SetPosition(letOffAt);
  SetOut(agent, false);
  EXPECT_EQ(nav().crowdAgentCount(), 1);
  engine.Step(kFrame);
  EXPECT_LT(FlatDistance(PositionOf(agent), letOffAt), 0.2f) << "resumed from a stale spot";

  ASSERT_GE(RunUntil(900, [&] { return agent.hasArrived(); }), 0);
  EXPECT_LT(FlatDistance(PositionOf(agent), goal), 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Navigation, AgentTakenOutMidWalk,
                         ::testing::Values(TakeOut::DisableComponent, TakeOut::DeactivateObject),
                         [](const auto& info) {
                           return info.param == TakeOut::DisableComponent ? "DisableComponent"
                                                                          : "DeactivateObject";
                         });

struct OffMeshCase {
  const char* name;
  Vec3 destination;
  Vec3 expected;  // nearest point of the mesh
};

class OffMeshDestination : public NavigationTest,
                           public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(OffMeshDestination, WalksToTheNearestPointOfTheMesh) {
  // A 20 x 20 m square of ground with a 4 x 4 m stand at (6, 0).
  Ground(-10, 10, -10, 10);
  Obstacle(4, 8, -2, 2);
  NavMeshAgent& agent = Agent({-5, 0, 0});
  EXPECT_TRUE(agent.SetDestination(GetParam().destination));
  EXPECT_LT(FlatDistance(agent.destination(), GetParam().expected), kCellSlack);

  ASSERT_GE(RunUntil(900, [&] { return agent.hasArrived(); }), 0);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  EXPECT_LT(FlatDistance(PositionOf(agent), GetParam().expected), kCellSlack);
  EXPECT_NEAR(PositionOf(agent).y, 0.0f, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, OffMeshDestination,
    ::testing::Values(OffMeshCase{"BeyondTheEdge", {14, 0, 0}, {10 - kErosion, 0, 0}},
                      OffMeshCase{"AboveTheGround", {-2, 3, 4}, {-2, 0, 4}},
                      // Nearer the block's east side than its west: out that side.
                      OffMeshCase{"InsideAnObstacle", {7.5f, 0, 0}, {8 + kErosion, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnwalkableCase {
  const char* name;
  Vec3 destination;
  NavPathStatus status;
  Vec3 endsAt;
};

class UnwalkableDestination : public NavigationTest,
                              public ::testing::WithParamInterface<UnwalkableCase> {};

TEST_P(UnwalkableDestination, IsReportedAndTheAgentDoesNotHang) {
  // Two lawns 4 m apart with nothing between them.
  Ground(-15, -2, -5, 5);
  Ground(2, 15, -5, 5);
  NavMeshAgent& agent = Agent({-10, 0, 0});
  const UnwalkableCase& c = GetParam();
  EXPECT_FALSE(agent.SetDestination(c.destination));
  EXPECT_EQ(agent.pathStatus(), c.status);

  ASSERT_GE(RunUntil(900, [&] { return agent.hasArrived(); }), 0);
  EXPECT_EQ(agent.pathStatus(), c.status);
  EXPECT_LT(FlatDistance(PositionOf(agent), c.endsAt), kCellSlack);
  const Vec3 endedAt = PositionOf(agent);
  Run(60);
  EXPECT_LT(FlatDistance(PositionOf(agent), endedAt), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, UnwalkableDestination,
    ::testing::Values(
        // Walks to the edge of its own lawn nearest the other one.
        UnwalkableCase{"OtherIsland", {10, 0, 0}, NavPathStatus::Partial, {-2 - kErosion, 0, 0}},
        // Nothing within reach: it stands where it is.
        UnwalkableCase{"FarFromAnyMesh", {-10, 0, 40}, NavPathStatus::Invalid, {-10, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, QueriesSampleWithinReachAndKnowWhichIslandsConnect) {
  Ground(-15, -2, -5, 5);
  Ground(2, 15, -5, 5);
  ASSERT_TRUE(nav().EnsureBaked());
  EXPECT_EQ(nav().islandCount(), 2);
  EXPECT_TRUE(nav().IsReachable({-14, 0, -4}, {-3, 0, 4}));
  EXPECT_FALSE(nav().IsReachable({-10, 0, 0}, {10, 0, 0}));

  // From the middle of the gap the nearest ground is 2.5 m away either side.
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 2.0f).has_value());
  const auto found = nav().SamplePosition({0, 0, 0}, 3.0f);
  ASSERT_TRUE(found.has_value());
  EXPECT_NEAR(std::fabs(found->x), 2 + kErosion, kCellSlack);
  // Off a lawn's corner: inside the search box, but 3.2 m away, beyond the reach asked.
  EXPECT_FALSE(nav().SamplePosition({0, 0, 6.5f}, 2.8f).has_value());
  const auto onGround = nav().SamplePosition({8, 0.3f, 1}, 1.0f);
  ASSERT_TRUE(onGround.has_value());
  EXPECT_LT(FlatDistance(*onGround, {8, 0, 1}), 0.01f);
}

TEST_F(NavigationTest, PathQueriesGoRoundObstaclesAndStopWhereTheMeshEnds) {
  // A yard with a wall across most of it, and a lawn of its own 5 m east of the yard.
  Ground(-15, 15, -6, 6);
  Obstacle(-1, 1, -4, 4);
  Ground(20, 30, -6, 6);
  auto insideWall = [](Vec3 p) { return p.x > -1 && p.x < 1 && p.z > -4 && p.z < 4; };
  struct Case {
    const char* name;
    Vec3 from, to;
    NavPathStatus status;
    Vec3 end;  // where the path ends
  };
  const Case cases[] = {
      {"round the wall", {-8, 0, 0}, {8, 0, 0}, NavPathStatus::Complete, {8, 0, 0}},
      {"to the other lawn", {-8, 0, 0}, {25, 0, 0}, NavPathStatus::Partial, {15 - kErosion, 0, 0}},
      {"from far off the mesh", {-8, 0, 40}, {8, 0, 0}, NavPathStatus::Invalid, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::NavPath path = nav().FindPath(c.from, c.to);
    EXPECT_EQ(path.status, c.status);
    if (c.status == NavPathStatus::Invalid) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(FlatDistance(path.corners.front(), c.from), 0.1f);
    EXPECT_NEAR(path.end().x, c.end.x, kCellSlack);
    EXPECT_NEAR(path.end().z, c.end.z, kCellSlack);
    // Every leg keeps out of the wall, checked every 10 cm.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
      const int steps =
          1 + static_cast<int>(engine::Distance(path.corners[i - 1], path.corners[i]) / 0.1f);
      for (int k = 0; k <= steps; ++k) {
        const Vec3 p = engine::Lerp(path.corners[i - 1], path.corners[i],
                                    static_cast<float>(k) / static_cast<float>(steps));
        EXPECT_FALSE(insideWall(p)) << "leg " << i << " crosses the wall at " << p.x << ", " << p.z;
      }
    }
  }
  const engine::NavPath round = nav().FindPath({-8, 0, 0}, {8, 0, 0});
  EXPECT_GE(round.corners.size(), 3u) << "it turns at the wall's end";
  EXPECT_GT(round.Length(), 17.0f);
}

TEST_F(NavigationTest, InstantiatedAgentsCopyTheSettingsAndWalkOnTheirOwn) {
  Ground(-20, 20, -10, 10);
  GameObject& visitor = engine.CreateTemplate("Visitor");
  NavMeshAgent& settings = visitor.AddComponent<NavMeshAgent>();
  settings.SetSpeed(2.0f);
  settings.SetStoppingDistance(1.0f);
  settings.SetObstacleAvoidanceQuality(engine::ObstacleAvoidanceQuality::High);

  GameObject& a = engine.Instantiate(visitor, Vec3{-10, 0, -5}, engine::Quat{});
  NavMeshAgent& first = *a.GetComponent<NavMeshAgent>();
  EXPECT_EQ(first.speed(), 2.0f);
  EXPECT_EQ(first.stoppingDistance(), 1.0f);
  EXPECT_EQ(first.obstacleAvoidanceQuality(), engine::ObstacleAvoidanceQuality::High);
  ASSERT_TRUE(first.SetDestination({10, 0, -5}));
  Run(30);

  // A copy of a walker takes its settings, not its place in the crowd or its walk.
  GameObject& b = engine.Instantiate(a, Vec3{-10, 0, 5}, engine::Quat{});
  NavMeshAgent& second = *b.GetComponent<NavMeshAgent>();
  EXPECT_EQ(nav().crowdAgentCount(), 2);
  EXPECT_EQ(second.speed(), 2.0f);
  EXPECT_TRUE(second.hasArrived());
  Run(30);
  EXPECT_LT(FlatDistance(PositionOf(second), {-10, 0, 5}), 0.01f);

  ASSERT_TRUE(second.SetDestination({-10, 0, 9}));
  ASSERT_GE(RunUntil(900, [&] { return first.hasArrived() && second.hasArrived(); }), 0);
  EXPECT_LT(FlatDistance(PositionOf(first), {10, 0, -5}), 1.1f);
  EXPECT_LT(FlatDistance(PositionOf(second), {-10, 0, 9}), 1.1f);
  EXPECT_EQ(visitor.transform().position(), Vec3{});
}

TEST_F(NavigationTest, ATightSearchBudgetSpreadsAPathOverFramesWhileTheAgentWalksOn) {
  // A row of fences, open at alternate ends, makes the new path a long search.
  Ground(-15, 15, -10, 10);
  for (int i = 0; i < 4; ++i) {
    const float x = -9.0f + 6.0f * static_cast<float>(i);
    if (i % 2 == 0)
      Obstacle(x, x + 0.5f, -10, 7);
    else
      Obstacle(x, x + 0.5f, -7, 10);
  }
  nav().SetPathfindingIterationsPerFrame(2);
  NavMeshAgent& agent = Agent({-13, 0, 0});
  ASSERT_TRUE(agent.SetDestination({-13, 0, 8}));
  ASSERT_GE(RunUntil(120, [&] { return !agent.pathPending(); }), 0);
  Run(20);

  const Vec3 goal{13, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  const Vec3 askedAt = PositionOf(agent);
  // The new path starts where the agent got to, not where it was when it asked.
  Vec3 last = askedAt;
  const float maxStep = agent.speed() * static_cast<float>(kFrame) * 1.02f + 1e-3f;
  auto steadyStep = [&] {
    EXPECT_LE(FlatDistance(PositionOf(agent), last), maxStep);
    last = PositionOf(agent);
  };
  int pendingFrames = 0;
  while (agent.pathPending() && pendingFrames < 600) {
    engine.Step(kFrame);
    steadyStep();
    ++pendingFrames;
  }
  EXPECT_GT(pendingFrames, 3) << "the budget was not applied";
  EXPECT_LT(pendingFrames, 600);
  EXPECT_GT(FlatDistance(PositionOf(agent), askedAt), 0.2f) << "stood still while it waited";
  ASSERT_GE(RunUntil(1800,
                     [&] {
                       steadyStep();
                       return agent.hasArrived();
                     }),
            0);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  EXPECT_LT(FlatDistance(PositionOf(agent), goal), 0.15f);
}

TEST_F(NavigationTest, StoppingHoldsThePathAndResettingDropsIt) {
  Ground(-20, 20, -5, 5);
  NavMeshAgent& agent = Agent({-15, 0, 0});
  const Vec3 goal{15, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  Run(60);

  agent.SetStopped(true);
  Run(60);
  const Vec3 heldAt = PositionOf(agent);
  Run(30);
  EXPECT_LT(FlatDistance(PositionOf(agent), heldAt), 0.01f);
  EXPECT_FALSE(agent.hasArrived());

  agent.SetStopped(false);
  Run(60);
  EXPECT_GT(PositionOf(agent).x, heldAt.x + 2);
  agent.ResetPath();
  EXPECT_TRUE(agent.hasArrived());
  Run(60);
  const Vec3 droppedAt = PositionOf(agent);
  Run(60);
  EXPECT_LT(FlatDistance(PositionOf(agent), droppedAt), 0.01f);
  EXPECT_LT(droppedAt.x, 10.0f);
}

TEST_F(NavigationTest, AgentsOffTheMeshStandUntilWarpedOntoIt) {
  Ground(-10, 10, -10, 10);
  NavMeshAgent& stray = Agent({0, 0, 40}, "Stray");
  EXPECT_FALSE(stray.isOnNavMesh());
  EXPECT_EQ(nav().crowdAgentCount(), 0);
  EXPECT_FALSE(stray.SetDestination({0, 0, 0}));
  EXPECT_EQ(stray.pathStatus(), NavPathStatus::Invalid);
  EXPECT_FALSE(stray.Warp({0, 0, 30})) << "warped to where there is no mesh";

  ASSERT_TRUE(stray.Warp({3, 0.5f, 3}));
  EXPECT_TRUE(stray.isOnNavMesh());
  EXPECT_LT(FlatDistance(PositionOf(stray), {3, 0, 3}), 0.01f);
  ASSERT_TRUE(stray.SetDestination({-8, 0, 3}));
  Run(60);

  // Warping a walker drops its walk: it stays where it was put.
  ASSERT_TRUE(stray.Warp({5, 0, -5}));
  EXPECT_TRUE(stray.hasArrived());
  Run(60);
  EXPECT_LT(FlatDistance(PositionOf(stray), {5, 0, -5}), 0.01f);
}

TEST_F(NavigationTest, RebakeTakesNewMarkupInAndKeepsAgentsWhereTheyStand) {
  // A fence goes up across the whole path while a visitor walks towards it.
  Ground(-20, 20, -5, 5);
  NavMeshAgent& agent = Agent({-15, 0, 0});
  ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
  Run(60);
  EXPECT_TRUE(nav().IsReachable({-10, 0, 0}, {10, 0, 0}));

  Obstacle(0, 1, -6, 6);
  EXPECT_TRUE(nav().IsReachable({-10, 0, 0}, {10, 0, 0})) << "rebaked without being asked";
  const Vec3 before = PositionOf(agent);
  ASSERT_TRUE(nav().Rebake());
  EXPECT_FALSE(nav().IsReachable({-10, 0, 0}, {10, 0, 0}));
  EXPECT_EQ(nav().crowdAgentCount(), 1);
  EXPECT_LT(FlatDistance(PositionOf(agent), before), 0.05f);

  ASSERT_GE(RunUntil(900, [&] { return agent.hasArrived(); }), 0);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
  EXPECT_NEAR(PositionOf(agent).x, -kErosion, kCellSlack);
}

TEST_F(NavigationTest, EachLoadedSceneGetsItsOwnMesh) {
  engine.RegisterScene("Yard", [this](engine::Engine&, engine::Scene&) {
    Ground(-10, 10, -10, 10);
    Agent({-5, 0, 0}).SetStoppingDistance(0.2f);
  });
  engine.RegisterScene("Far",
                       [this](engine::Engine&, engine::Scene&) { Ground(90, 110, -10, 10); });
  ASSERT_TRUE(engine.LoadScene("Yard"));
  NavMeshAgent* agent = engine.FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  ASSERT_GE(RunUntil(600, [&] { return agent->hasArrived(); }), 0);

  ASSERT_TRUE(engine.LoadScene("Far"));
  EXPECT_EQ(nav().crowdAgentCount(), 0);
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 1.0f).has_value());
  EXPECT_TRUE(nav().SamplePosition({100, 0, 0}, 1.0f).has_value());
}

TEST_F(NavigationTest, CrowdGrowsToTakeEveryEnabledAgent) {
  Ground(-30, 30, -30, 30);
  NavMeshAgent& first = Agent({-25, 0, -25});
  ASSERT_TRUE(first.SetDestination({0, 0, 0}));
  std::vector<NavMeshAgent*> agents{&first};
  for (int i = 1; i < 100; ++i)
    agents.push_back(&Agent({-25.0f + 5.0f * static_cast<float>(i % 10), 0,
                             -25.0f + 5.0f * static_cast<float>(i / 10)}));
  EXPECT_EQ(nav().crowdAgentCount(), 100);
  EXPECT_TRUE(
      std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) { return a->isOnNavMesh(); }));
  // Growing rebuilt the crowd: the walk asked for before it still happens.
  Run(60);
  EXPECT_GT(FlatDistance(PositionOf(first), {-25, 0, -25}), 1.0f);
}

}  // namespace
