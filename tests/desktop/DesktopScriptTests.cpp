// Runner scripts played in the window: the lines the window can play are accepted and the rest
// refused with their line, and a played script holds its lines back until their waits are over.
#include <gtest/gtest.h>

#include "app/desktop/DesktopScript.h"
#include "app/headless/SimAvatar.h"
#include "engine/core/Engine.h"
#include "game/core/EconomyManager.h"
#include "game/core/UIManager.h"
#include "game/player/ActiveAvatar.h"
#include "tests/game/GameFixture.h"

namespace fairground::desktop {
namespace {

// Parse returns either a script or a reason as a string. The reason is matched by a part of its
// text, so its wording may grow around that part. Line numbers in it count from 1, and one bad
// line refuses the whole script even when the lines before it are fine. For "house-ad" the second
// word decides: "show" is accepted and "wait" is not.
TEST(DesktopScript, TakesTheLinesTheWindowPlaysAndRefusesTheRest) {
  struct Case {
    const char* text;
    const char* refusal;  // a part of the reason; null when accepted
  };
  for (Case c : {
           Case{"wait 3\ncash 500\ngoto Round Rockets Site\npress Out Of Cash Close\n", nullptr},
           Case{"set-pref levelNumber int 2\nad rewarded earn\nhouse-ad show\n", nullptr},
           Case{"wait 1\nwalk Round Rockets Site\n", "line 2: the window does not play 'walk'"},
           Case{"cut\n", "does not play 'cut'"},
           Case{"house-ad wait\n", "does not play 'house-ad'"},
           Case{"joystick 1 0\n", "does not play 'joystick'"},
           Case{"wait soon\n", "line 1: wait needs a number of seconds"},
       }) {
    SCOPED_TRACE(c.text);
    auto parsed = DesktopScript::Parse(c.text);
    if (!c.refusal) {
      EXPECT_TRUE(std::holds_alternative<DesktopScript>(parsed));
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
      EXPECT_NE(std::get<std::string>(parsed).find(c.refusal), std::string::npos)
          << std::get<std::string>(parsed);
    }
  }
}

class DesktopScriptGameTest : public fairground::testing::GameFixture {};

TEST_F(DesktopScriptGameTest, LinesRunAtTheirMomentAndActOnTheGame) {
  Boot();
  auto parsed = DesktopScript::Parse("wait 3\ncash 777\ngoto Entrance Avenue\nwait 1\ncash 5\n");
  ASSERT_TRUE(std::holds_alternative<DesktopScript>(parsed));
  DesktopScript script = std::get<DesktopScript>(std::move(parsed));
  // Advances the script before each frame, so a line that has come due acts on the game before
  // that frame runs. The end time is worked out once, from the game's clock.
  auto play = [&](double seconds) {
    for (double end = Now() + seconds; Now() < end;) {
      script.Advance(engine(), Now());
      Frame();
    }
  };
  const float start = EconomyManager::Instance()->currentMoney;
  // Stops just short of the 3 second wait; the next 0.2 seconds carry the clock past it, to about
  // 3.1.
  play(2.9);
  EXPECT_EQ(EconomyManager::Instance()->currentMoney, start) << "held back by the wait";
  play(0.2);
  // The line sets the balance to 777 instead of adding to it, and the goto behind it runs without
  // a wait of its own.
  EXPECT_EQ(EconomyManager::Instance()->currentMoney, 777);
  ASSERT_TRUE(ActiveAvatar());
  const engine::Vec3 stand = sim::StandPoint(*Object("Entrance Avenue"));
  const engine::Vec3 at = ActiveAvatar()->transform().position();
  // Only the ground position is compared; the height is left out.
  EXPECT_NEAR(at.x, stand.x, 0.3f);
  EXPECT_NEAR(at.z, stand.z, 0.3f);
  // The second wait and the last cash line are still pending, and 1.1 more seconds cover them.
  EXPECT_FALSE(script.done());
  play(1.1);
  EXPECT_TRUE(script.done());
  EXPECT_EQ(EconomyManager::Instance()->currentMoney, 5);
}

}  // namespace
}  // namespace fairground::desktop
