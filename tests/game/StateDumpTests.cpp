// The state dump is written by the game's subsystems: it reads what the game counts (bricks on a
// pile, trees standing in a region) and changes nothing while it reads. The joystick mapping the
// avatar walks by and the one the runner steers with are one mapping.
#include <cmath>

#include "engine/core/Engine.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/player/JoystickMapping.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeRegionChecker.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

class StateDumpTest : public GameFixture {
 protected:
  static const nlohmann::json* Entry(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
      if (e.at("name") == name) return &e;
    return nullptr;
  }
};

TEST_F(StateDumpTest, ReadsBricksAndStandingTreesAsTheGameCountsThemAndChangesNothing) {
  Boot();
  RunFor(3);
  auto* site = Object("Joystick Arcade Site")->GetComponent<PropertyBase>();
  site->buildCost = 0;
  site->CheckBuildStatus();
  RunFor(1);
  auto& pile = *Object("Joystick Arcade")->GetComponent<DonePropertyHandler>()->Pile();
  ASSERT_GE(pile.cashObjectsFromPile.size(), 3u);
  ASSERT_TRUE(pile.glowParticles);
  // Three bricks lie there while the glow is still off: a read must leave it off.
  for (int i = 0; i < 3; ++i)
    pile.cashObjectsFromPile[static_cast<std::size_t>(i)]->SetActive(true);
  pile.glowParticles->SetActive(false);

  // Fell one tree of a region outright.
  TreeRegionChecker* region = engine().FindObjectsOfType<TreeRegionChecker>().front();
  const int standingBefore = region->StandingCount();
  auto* tree = region->treeList.front()->GetComponent<TreeClass>();
  ASSERT_TRUE(tree->IsStanding());
  while (tree->partsRemaining > 0) tree->CutTheTree();

  const nlohmann::json first = host_->DumpState("first");
  const nlohmann::json second = host_->DumpState("first");
  EXPECT_EQ(first, second);
  EXPECT_FALSE(pile.glowParticles->activeSelf());
  EXPECT_EQ(pile.ActiveBrickCount(), 3);

  const auto* est = Entry(first.at("establishments"), "Joystick Arcade");
  ASSERT_NE(est, nullptr);
  EXPECT_EQ(est->at("activeBricks"), 3);
  const auto* r = Entry(first.at("treeRegions"), region->gameObject().name());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->at("standing"), standingBefore - 1);
  EXPECT_EQ(r->at("standing"), region->StandingCount());
  const auto* t = Entry(first.at("trees"), tree->gameObject().name());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->at("partsRemaining"), 0);
  EXPECT_EQ(t->at("isTreeActive"), false);
}

// Axes the runner would push walk the avatar the way the runner wants, whichever way the camera
// looks; a camera looking straight down leaves up the stick as the world's forward.
TEST(JoystickMapping, AxesTowardsADirectionWalkThatDirectionFromEveryCamera) {
  engine::Engine e;
  auto& camera = e.CreateObject("Camera");
  struct Case {
    float pitch, yaw;
    engine::Vec3 direction;
    engine::Vec2 axes;  // what the stick must read
  } cases[] = {
      {40, 0, {0, 0, 1}, {0, 1}},
      {40, 0, {1, 0, 0}, {1, 0}},
      {40, 90, {1, 0, 0}, {0, 1}},
      {40, 90, {0, 0, -1}, {1, 0}},
      {40, 180, {0, 0, 1}, {0, -1}},
      {30, -135, {-1, 0, -1}, {0, 1}},
      {40, 45, {3, 5, 0}, {0.7071f, 0.7071f}},
      {90, 70, {0, 0, 1}, {0, 1}},  // straight down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw << " towards "
                                      << c.direction.x << "," << c.direction.z);
    camera.transform().SetEulerAngles({c.pitch, c.yaw, 0});
    const engine::Vec2 axes = JoystickAxesTowards(&camera, c.direction);
    EXPECT_NEAR(axes.x, c.axes.x, 1e-3f);
    EXPECT_NEAR(axes.y, c.axes.y, 1e-3f);
    engine::Vec3 flat{c.direction.x, 0, c.direction.z};
    const engine::Vec3 walk = JoystickDirection(&camera, axes);
    EXPECT_NEAR(walk.Length(), 1, 1e-3f);
    EXPECT_NEAR(engine::Dot(walk, flat.Normalized()), 1, 1e-3f);
  }
  EXPECT_NEAR(JoystickDirection(nullptr, {0, 1}).z, 1, 1e-6f);
}

}  // namespace
}  // namespace fairground::testing
