// The game's one host: the services that live across scenes are made once, whichever scenes
// come and go, and a bad scene name is refused without ending the app.
#include "game/ads/QuillorAdManage.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsReporter.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

class GameHostTest : public GameFixture {};

TEST_F(GameHostTest, SceneChangesKeepTheOneAdManagerAndAnalyticsReporter) {
  Boot();
  RunFor(0.5);
  QuillorAdManage* ads = engine().FindObjectOfType<QuillorAdManage>(true);
  AnalyticsReporter* analytics = engine().FindObjectOfType<AnalyticsReporter>(true);
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(analytics, nullptr);
  // Game, then the menu, then the game again: the same two services, never a second one.
  for (const char* scene : {kMainMenuScene, kGameScene}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(host_->LoadScene(scene));
    RunFor(0.5);
    EXPECT_EQ(engine().FindObjectsOfType<QuillorAdManage>(true),
              std::vector<QuillorAdManage*>{ads});
    EXPECT_EQ(engine().FindObjectsOfType<AnalyticsReporter>(true),
              std::vector<AnalyticsReporter*>{analytics});
    EXPECT_EQ(QuillorAdManage::Instance(), ads);
  }
  EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST_F(GameHostTest, AnUnknownSceneIsRefusedAndTheParkPlaysOn) {
  Boot();
  RunFor(0.2);
  EXPECT_FALSE(host_->LoadScene("Main  Menu"));
  RunFor(0.2);
  ASSERT_NE(engine().activeScene(), nullptr);
  EXPECT_EQ(engine().activeScene()->name(), kGameScene);
  EXPECT_NE(GameManager::Instance(), nullptr);
}

}  // namespace
}  // namespace fairground::testing
