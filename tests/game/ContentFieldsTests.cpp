// Content defaults are written once: a component lists the fields content sets, its declaration
// holds their defaults, and an asset only names where the park differs. A key no component
// lists, or a value of the wrong type, stops the build instead of being ignored.
#include <nlohmann/json.hpp>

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

// The camera the park shows rides 24 above and 14 behind the avatar (game.json), not at the
// code defaults (5 and 10); locomotion keeps the code defaults, which the assets leave alone.
TEST_F(ParkContentValues, TheCameraRidesWhereTheParkShowsItAndLocomotionKeepsItsDefaults) {
  Boot();
  auto* refs = ReferenceManager::Instance();
  ASSERT_TRUE(refs && refs->playerCam);
  const auto& follow = *refs->playerCam->GetComponent<CameraFollowScript>();
  EXPECT_EQ(follow.height, 24);
  EXPECT_EQ(follow.distance, 14);
  EXPECT_EQ(follow.rotationDamping, 0);
  EXPECT_EQ(follow.heightDamping, 2);
  EXPECT_EQ(follow.changeAngle, 1);
  EXPECT_EQ(refs->playerCam->GetComponent<engine::Camera>()->fieldOfView, 60);
  const engine::Vec3 start = refs->playerCam->transform().position();
  EXPECT_EQ(start.y, 24);
  EXPECT_EQ(start.z, -14);

  const MoveBehaviour defaults;
  const auto& move = *refs->malePlayer->GetComponent<MoveBehaviour>();
  EXPECT_EQ(move.walkSpeed, defaults.walkSpeed);
  EXPECT_EQ(move.levelOneRunSpeed, defaults.levelOneRunSpeed);
  EXPECT_EQ(move.speedDampTime, defaults.speedDampTime);

  EXPECT_TRUE(QuillorAdManage::Instance()->isTesing) << "the park runs test adverts";
}

}  // namespace
}  // namespace fairground::testing
