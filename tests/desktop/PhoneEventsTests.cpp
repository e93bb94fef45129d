// What a phone does to the app, sent as SDL events under SDL's dummy video driver (no window, no
// GPU): going to the background and coming back (a phone's own events and the desktop's
// minimise), a low-memory warning, several fingers at once, and the frame pacer that keeps a loop
// without vsync at the display's rate.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/EventPump.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/Gamepads.h"
#include "app/desktop/SdlSettings.h"
#include "app/desktop/Surface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/PrefKeys.h"
#include "game/player/VariableJoystick.h"
#include "tests/game/GameFixture.h"

namespace fairground::desktop {
namespace {

constexpr const char* kBuilt = "Joystick Arcade";

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
void Push(const std::vector<SDL_Event>& events) {
  for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The park on a temporary data folder with SDL started on the dummy video driver, the way the app
// sets it up (its hints first).
class PhoneEventsTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SetSdlHints();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Boot([&](engine::Engine& e) {
      e.prefs().SetInt(std::string(kBuilt) + " Site", 1);
      e.GetSystem<engine::PlatformServices>().simulatedAds()->listener =
          [this](const std::string& what) { adLog.push_back(what); };
    });
    RunFor(3);  // past the HUD's appearance
  }
  void TearDown() override {
    SDL_Quit();
    GameFixture::TearDown();
  }
  int AdCount(const std::string& what) const {
    return static_cast<int>(std::count(adLog.begin(), adLog.end(), what));
  }
  std::vector<std::string> adLog;
};

TEST_F(PhoneEventsTest, TheBackgroundSavesThePauseSleepsAndTheReturnReachesTheAdManager) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> away, back;  // `back` is sent once the pump has seen all of `away`
    bool comesBack;
  };
  const Case cases[] = {
      {"a phone's home button",
       {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERBACKGROUND)},
       {AppEvent(SDL_APP_WILLENTERFOREGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
       true},
      {"the desktop window minimised and restored",
       {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
       {WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       true},
      {"closed while away",
       {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERBACKGROUND)},
       {AppEvent(SDL_QUIT)},
       false},
  };
  EventPump pump(*host_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (host_->inBackground()) host_->EnterForeground();
    adLog.clear();
    prefs().DeleteKey(prefs::Time(kBuilt));
    const auto frames = engine().clock().frameCount();
    const int waitsBefore = pump.waits();
    bool savedWhenAway = false;
    Push(c.away);
    const SDL_Event& last = c.away.back();
    const bool cameBack = pump.Pump([&](const SDL_Event& e) {
      if (e.type != last.type || (e.type == SDL_WINDOWEVENT && e.window.event != last.window.event))
        return;
      // Everything is written by the time the last of the away events reaches the loop.
      savedWhenAway = host_->inBackground() && prefs().HasKey(prefs::Time(kBuilt)) &&
                      prefs().GetInt(prefs::Machine(kBuilt)) == 2;
      Push(c.back);
    });
    EXPECT_TRUE(savedWhenAway);
    EXPECT_EQ(cameBack, true) << "it was away during the call";
    EXPECT_EQ(host_->inBackground(), !c.comesBack);
    EXPECT_GT(pump.waits(), waitsBefore) << "it waited for events instead of spinning";
    EXPECT_EQ(engine().clock().frameCount(), frames) << "no frame while away";
    EXPECT_EQ(AdCount("app background"), 1);
    EXPECT_EQ(AdCount("app foreground"), c.comesBack ? 1 : 0);
  }
}

TEST_F(PhoneEventsTest, ALowMemoryWarningFlushesTheStoreAndPlayGoesOn) {
  std::vector<std::string> warnings;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
  });
  EventPump pump(*host_);
  Push({AppEvent(SDL_APP_LOWMEMORY)});
  EXPECT_FALSE(pump.Pump([](const SDL_Event&) {}));
  engine::Log::RemoveSink(sink);
  EXPECT_FALSE(host_->inBackground());
  EXPECT_EQ(pump.waits(), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("short of memory"), std::string::npos) << warnings[0];
}

TEST_F(PhoneEventsTest, AJoystickFingerHeldWhileASecondFingerTapsAButtonAndFingersLiftingOutside) {
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "Portrait PortraitUpsideDown");
  // A button at the middle of the screen, over the HUD.
  engine::GameObject& canvas = engine().CreateObject("Test Canvas");
  canvas.AddComponent<engine::Canvas>(engine::RenderMode::ScreenSpace, 100);
  engine::GameObject& b = engine().CreateObject("Test Button", &canvas);
  b.AddComponent<engine::RectTransform>(engine::Vec2{200, 100}, engine::Vec2{});
  b.AddComponent<engine::Image>("button");
  int clicks = 0;
  b.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
  auto* joystick = Object("Joystick")->GetComponent<VariableJoystick>();
  ASSERT_NE(joystick, nullptr);

  Gamepads pads;
  DesktopInput input(engine(), pads);
  const Surface surface;  // a 540x960 portrait window
  EventPump pump(*host_);
  auto send = [&](std::vector<SDL_Event> events) {
    Push(events);
    pump.Pump([&](const SDL_Event& e) { input.HandleEvent(e, surface, false); });
  };

  send({Finger(SDL_FINGERDOWN, 11, 0.5f, 0.8f), Finger(SDL_FINGERMOTION, 11, 0.6f, 0.8f)});
  ASSERT_TRUE(joystick->pressed()) << "the free screen catches the first finger";
  const float walking = joystick->Horizontal();
  EXPECT_GT(walking, 0);

  // A second finger taps the button while the first stays on the joystick.
  send({Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), Finger(SDL_FINGERUP, 12, 0.5f, 0.5f)});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(joystick->pressed());
  EXPECT_FLOAT_EQ(joystick->Horizontal(), walking) << "the tap did not move the joystick";

  // The joystick finger slides off the window and lifts there: the avatar stops.
  send({Finger(SDL_FINGERMOTION, 11, 1.4f, 0.8f), Finger(SDL_FINGERUP, 11, 1.4f, 0.8f)});
  EXPECT_FALSE(joystick->pressed());
  EXPECT_EQ(joystick->Horizontal(), 0);

  // A finger that presses the button and lifts outside the window is no tap.
  send({Finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 13, 0.5f, -0.2f),
        Finger(SDL_FINGERUP, 13, 0.5f, -0.2f)});
  EXPECT_EQ(clicks, 1);
  for (int id = 0; id < 4; ++id) EXPECT_FALSE(input.router().IsPressed(id)) << id;

  // A finger held when the phone sends the app away lets go: it must not walk on after the return.
  send({Finger(SDL_FINGERDOWN, 14, 0.5f, 0.8f), Finger(SDL_FINGERMOTION, 14, 0.6f, 0.8f)});
  ASSERT_TRUE(joystick->pressed());
  Push({AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERBACKGROUND),
        AppEvent(SDL_APP_DIDENTERFOREGROUND)});
  pump.Pump([&](const SDL_Event& e) { input.HandleEvent(e, surface, false); });
  EXPECT_FALSE(joystick->pressed());
  EXPECT_EQ(joystick->Horizontal(), 0);
}

TEST(FramePacer, SleepsWhatIsLeftOfTheDisplaysIntervalAndNeverMakesAFrameLate) {
  struct Case {
    int hz;
    double frameSeconds;
    int sleepMs;
  };
  const Case cases[] = {
      {60, 0.004, 12},  // 16.67 ms interval, 4 ms of work
      {60, 0.0166, 0},  // less than a millisecond left: no sleep
      {60, 0.030, 0},   // a slow frame sleeps not at all
      {144, 0.001, 5},  // 6.94 ms interval
      {0, 0.0, 16},     // an unknown rate paces at 60
      {-1, 0.010, 6},
  };
  for (const Case& c : cases) {
    const FramePacer pacer(c.hz);
    EXPECT_EQ(pacer.SleepMs(100.0, 100.0 + c.frameSeconds), c.sleepMs)
        << c.hz << " Hz, " << c.frameSeconds << " s";
  }
}

}  // namespace
}  // namespace fairground::desktop
