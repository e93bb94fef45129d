// Content defaults are written once: a component lists the fields content sets, its declaration
// holds their defaults, and an asset only names where the park differs. A key no component
// lists, or a value of the wrong type, stops the build instead of being ignored.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "game/ads/QuillorAdManage.h"
#include "game/content/FillContentFields.h"
#include "game/core/ReferenceManager.h"
#include "game/player/CameraFollowScript.h"
#include "game/player/MoveBehaviour.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

struct Tuned {
  float speed = 1.5f;
  int count = 2;
  bool on = false;
  std::string id = "code";
  static ContentFieldList<Tuned> ContentFields() {
    static constexpr ContentField<Tuned> kFields[] = {
        {"speed", &Tuned::speed}, {"count", &Tuned::count}, {"on", &Tuned::on}, {"id", &Tuned::id}};
    return kFields;
  }
};

TEST(ContentFields, AnAssetSetsWhatItNamesAndTheRestKeepsItsCodeDefault) {
  Tuned t;
  FillContentFields(t, nlohmann::json::parse(R"({"speed": 3, "id": "park"})"), "test.json tuned");
  EXPECT_EQ(t.speed, 3.0f);
  EXPECT_EQ(t.id, "park");
  EXPECT_EQ(t.count, 2);
  EXPECT_FALSE(t.on);
  Tuned untouched;
  FillContentFields(untouched, nlohmann::json(), "test.json tuned");  // no section at all
  EXPECT_EQ(untouched.speed, 1.5f);
}

TEST(ContentFields, AMisspeltKeyOrAWrongTypeStopsTheBuildNamingIt) {
  struct Case {
    const char* section;
    const char* named;
  } cases[] = {
      {R"({"sped": 3})", "'sped'"},     {R"({"speed": "fast"})", "'speed'"},
      {R"({"count": 2.5})", "'count'"}, {R"({"on": 1})", "'on'"},
      {R"({"id": 7})", "'id'"},         {R"([1, 2])", "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Tuned t;
    try {
      FillContentFields(t, nlohmann::json::parse(c.section), "test.json tuned");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("test.json tuned"), std::string::npos) << what;
      EXPECT_NE(what.find(c.named), std::string::npos) << what;
    }
  }
}

class ParkContentValues : public GameFixture {};

// The camera the park shows rides 38.5 above and 31.5 behind the avatar with a 35° field of
// view (game.json), not at the code defaults (5, 10 and 60°); locomotion keeps the code
// defaults, which the assets leave alone.
TEST_F(ParkContentValues, TheCameraRidesWhereTheParkShowsItAndLocomotionKeepsItsDefaults) {
  Boot();
  auto* refs = ReferenceManager::Instance();
  ASSERT_TRUE(refs && refs->playerCam);
  const auto& follow = *refs->playerCam->GetComponent<CameraFollowScript>();
  EXPECT_EQ(follow.height, 38.5f);
  EXPECT_EQ(follow.distance, 31.5f);
  EXPECT_EQ(follow.rotationDamping, 0);
  EXPECT_EQ(follow.heightDamping, 2);
  EXPECT_EQ(follow.changeAngle, 1);
  EXPECT_EQ(refs->playerCam->GetComponent<engine::Camera>()->fieldOfView, 35);
  const engine::Vec3 start = refs->playerCam->transform().position();
  EXPECT_EQ(start.y, 38.5f);
  EXPECT_EQ(start.z, -31.5f);

  const MoveBehaviour defaults;
  const auto& move = *refs->malePlayer->GetComponent<MoveBehaviour>();
  EXPECT_EQ(move.walkSpeed, defaults.walkSpeed);
  EXPECT_EQ(move.levelOneRunSpeed, defaults.levelOneRunSpeed);
  EXPECT_EQ(move.speedDampTime, defaults.speedDampTime);

  EXPECT_TRUE(QuillorAdManage::Instance()->isTesing) << "the park runs test adverts";
}

// Seen on the portrait phone screen from where the camera follows the avatar, a lamp post at
// the screen's side or bottom corner stands nearly upright: perspective leans uprights towards
// the point straight below the camera, and a wide view or a steep one puts that point near the
// screen, where posts seem to fall over.
TEST_F(ParkContentValues, UprightsAtThePortraitScreensEdgesStayNearlyUpright) {
  Boot();
  RunFor(3);  // the avatar is out (2.5 s) and the camera behind it
  auto* cam = ReferenceManager::Instance()->playerCam->GetComponent<engine::Camera>();
  cam->SetViewport(1080, 1920);
  const float w = 1080, h = 1920;
  const engine::Vec2 edges[] = {{0.03f * w, 0.05f * h}, {0.97f * w, 0.05f * h},
                                {0.03f * w, 0.5f * h},  {0.97f * w, 0.5f * h},
                                {0.03f * w, 0.95f * h}, {0.97f * w, 0.95f * h}};
  for (engine::Vec2 pixel : edges) {
    SCOPED_TRACE(std::to_string(pixel.x) + ", " + std::to_string(pixel.y));
    const engine::Ray ray = cam->ScreenPointToRay(pixel);
    ASSERT_LT(ray.direction.y, 0) << "the screen's edge sees sky";
    const engine::Vec3 foot = ray.GetPoint(-ray.origin.y / ray.direction.y);
    const engine::Vec3 a = cam->WorldToScreenPoint(foot),
                       b = cam->WorldToScreenPoint(foot + engine::Vec3{0, 3, 0});
    const float leanDegrees = std::atan2(std::fabs(b.x - a.x), b.y - a.y) * engine::kRad2Deg;
    EXPECT_LT(leanDegrees, 20);
  }
}

}  // namespace
}  // namespace fairground::testing
