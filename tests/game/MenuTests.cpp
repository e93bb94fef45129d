// The main menu, its loading screen and options, and the park's quit menu: every tween of the
// menus' tables sampled at a few moments (timing and ease), the hand-overs between the scenes,
// the options kept in the preferences, and the back key.
#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/services/GameSettings.h"
#include "game/services/Haptics.h"
#include "game/services/SocialSdkInitializer.h"
#include "game/ui/AudioManager.h"
#include "game/ui/BackKey.h"
#include "game/ui/LevelUpPanelHandler.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/TweenGame.h"
#include "game/ui/TweenMainMenu.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

using engine::Ease;

// One tween of a menu table: an object's scale (x and y) or anchored y from `from` to `to`.
struct Step {
  const char* object;
  bool position;  // anchored y instead of the scale
  // Times are in seconds. The tween starts `delay` after it is made and ends at delay + seconds,
  // so 0.9 with a delay of 0.3 ends at 1.2.
  float from, to, seconds, delay;
  Ease ease;
};

// The tests press a button and then give Follow the table of tweens that the press should start,
// with the current clock as their start. Follow runs the frames and compares Value with Expected
// for each row.
class MenuTest : public GameFixture {
 protected:
  // Boot, which other tests call, leads to the park, while this starts the host and loads the main
  // menu scene.
  void OpenMainMenu() {
    StartHost();
    ASSERT_TRUE(host_->LoadScene(kMainMenuScene));
  }
  // False if the object is missing or the click isn't taken, so callers assert the result before
  // they follow any tween.
  bool Press(const std::string& button) {
    engine::GameObject* o = Object(button);
    return o && engine::PointerRouter::ClickButton(*o);
  }
  // A missing object gives NAN, which is near to no number, so the comparison in Follow fails with
  // the object's name instead of reading a null pointer.
  float Value(const Step& s) {
    engine::GameObject* o = Object(s.object);
    if (!o) return NAN;
    if (s.position) return o->GetComponent<engine::RectTransform>()->anchoredPosition.y;
    return o->transform().localScale().x;
  }
  // Progress is clamped at both ends: `from` holds until the delay is over and `to` holds after
  // the end. For 0.3 s with a delay of 0.1, t = 0.25 gives p = 0.5, and a linear tween from 1 to 0
  // stands at 0.5. A table should therefore list each object's scale or position just once, as two
  // rows would expect two values at the same time.
  float Expected(const Step& s, double t) {
    const double p = (t - s.delay) / s.seconds;
    if (p <= 0) return s.from;
    return s.from +
           (s.to - s.from) * engine::Evaluate(s.ease, static_cast<float>(std::min(1.0, p)));
  }
  // Runs from `start` (the clock time the tweens were made at) to the end of the longest step,
  // checking every step at every frame: before its delay, on its way and at its end. A
  // completion runs in the frame its tween ends.
  void Follow(const std::vector<Step>& steps, double start) {
    double end = 0;
    for (const Step& s : steps) end = std::max(end, static_cast<double>(s.delay + s.seconds));
    const engine::Scene* scene = engine().activeScene();
    // The small margin lets one more frame run when the clock lands exactly on the end, so the end
    // values are checked as well.
    while (Now() - start < end + 1e-6) {
      Frame();
      // The objects in the table belong to the scene that was active at the start. Once another
      // one is active their names may find nothing, so the check stops here without a failure and
      // the caller tests the scene itself.
      if (engine().activeScene() != scene) return;  // a completion loaded the next scene
      const double t = Now() - start;
      for (const Step& s : steps) {
        ASSERT_NEAR(Value(s), Expected(s, t), 2e-3f) << s.object << " at " << t << " s";
        // Value reads x only, so y is compared with it here. Making a std::string compares the
        // characters and not the pointers. The Quit Panel is left out, and its whole scale is
        // checked once it is open.
        if (!s.position && s.object != std::string("Quit Panel")) {
          ASSERT_FLOAT_EQ(Object(s.object)->transform().localScale().y, Value(s)) << s.object;
        }
      }
    }
  }
  bool Shown(const char* name) { return Object(name) && Object(name)->activeInHierarchy(); }
  const char* Scene() { return engine().activeScene()->name().c_str(); }
};

constexpr Ease kOut = Ease::OutCirc, kIn = Ease::InQuart, kLinear = Ease::Linear;

TEST_F(MenuTest, TheMainMenuPopsInAndEachButtonPlaysItsTable) {
  OpenMainMenu();
  // The menu is made outside a frame: its opening counts from the clock's start.
  Follow({{"Back Panel", false, 0, 1, 0.9f, 0.3f, kOut},
          {"Play Button", false, 0, 1, 0.7f, 0.6f, kOut},
          {"Options Button", false, 0, 1, 0.7f, 0.7f, kOut},
          {"Quit Button", false, 0, 1, 0.7f, 0.8f, kOut},
          {"Volume Slider", false, 0, 0, 1, 0, kOut}},
         0);
  EXPECT_TRUE(Shown("Play Button"));
  EXPECT_FALSE(Shown("Volume Slider"));

  // The press runs no frame, so Now() in the next call is still the time at which the tweens were
  // made.
  ASSERT_TRUE(Press("Options Button"));
  Follow({{"Play Button", false, 1, 0, 0.6f, 0, kIn},
          {"Options Button", false, 1, 0, 0.6f, 0.1f, kIn},
          {"Quit Button", false, 1, 0, 0.6f, 0.2f, kIn},
          {"Volume Slider", false, 0, 1, 0.6f, 0.5f, kOut},
          {"Vibration Toggle", false, 0, 1, 0.6f, 0.6f, kOut},
          {"Back Button", false, 0, 1, 0.6f, 0.7f, kOut}},
         Now());
  Frame();  // the last tween's completion switches the play buttons off
  EXPECT_FALSE(Shown("Play Objects"));
  EXPECT_TRUE(Shown("Back Button"));

  ASSERT_TRUE(Press("Back Button"));
  // The play buttons' parent has to be on as soon as Back is pressed, since the buttons start to
  // grow at 0.6 s while the options are still shrinking.
  EXPECT_TRUE(Shown("Play Objects"));
  Follow({{"Volume Slider", false, 1, 0, 0.6f, 0.1f, kIn},
          {"Vibration Toggle", false, 1, 0, 0.6f, 0.2f, kIn},
          {"Back Button", false, 1, 0, 0.6f, 0.3f, kIn},
          {"Play Button", false, 0, 1, 0.7f, 0.6f, kOut},
          {"Options Button", false, 0, 1, 0.7f, 0.7f, kOut},
          {"Quit Button", false, 0, 1, 0.7f, 0.8f, kOut}},
         Now());
  Frame();
  EXPECT_FALSE(Shown("Options Objects"));

  // Play shrinks everything, then the loading screen takes over.
  ASSERT_TRUE(Press("Play Button"));
  // The panel must wait for the last shrink, which ends at 0.3 + 0.6 = 0.9 s. It is checked again
  // after that.
  EXPECT_FALSE(Shown("Loading Panel"));
  Follow({{"Play Button", false, 1, 0, 0.6f, 0, kIn},
          {"Options Button", false, 1, 0, 0.6f, 0.1f, kIn},
          {"Quit Button", false, 1, 0, 0.6f, 0.2f, kIn},
          {"Back Panel", false, 1, 0, 0.6f, 0.3f, kIn}},
         Now());
  Frame();
  EXPECT_TRUE(Shown("Loading Panel"));
  // The loading screen is part of the menu scene, so the scene changes only when the loading wait
  // is over.
  EXPECT_STREQ(Scene(), kMainMenuScene);
  ASSERT_TRUE(RunUntil(260, [&] { return std::string(Scene()) == kGameScene; }));
}

TEST_F(MenuTest, QuitShrinksTheMenuWithTheDefaultEaseAndClosesTheApp) {
  OpenMainMenu();
  RunFor(2);
  ASSERT_TRUE(Press("Quit Button"));
  // The request must not come with the press but with the end of the last tween, the Back Panel's
  // at 0.3 + 0.3 = 0.6 s.
  EXPECT_FALSE(engine().quitRequested());
  Follow({{"Quit Button", false, 1, 0, 0.3f, 0, kLinear},
          {"Options Button", false, 1, 0, 0.3f, 0.1f, kLinear},
          {"Play Button", false, 1, 0, 0.3f, 0.2f, kLinear},
          {"Back Panel", false, 1, 0, 0.3f, 0.3f, kLinear}},
         Now());
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuTest, TheLoadingBarFillsInThreeSecondsAndThenStaysFull) {
  OpenMainMenu();
  auto* loading = engine().FindObjectOfType<MainMenuManager>();
  ASSERT_NE(loading, nullptr);
  // The bar alone, without the wait that ends the menu.
  loading->loadNow = true;
  loading->loadingFill->SetFillAmount(0);
  struct Sample {
    double at;
    float fill;
  };
  double done = 0;
  for (const Sample s : {Sample{1, 1 / 3.0f}, {1.5, 0.5f}, {3, 1}, {4, 1}}) {
    // The sample times are absolute and RunFor takes a length, so the steps are 1, 0.5, 1.5 and 1
    // s. The fill is the time divided by 3 and stops at 1, as in 1.5 / 3 = 0.5.
    RunFor(s.at - done);
    done = s.at;
    EXPECT_NEAR(loading->loadingFill->fillAmount(), s.fill, 1e-3f) << s.at;
  }

  // The whole screen: the panel shows with an empty bar, and the park comes 2.5 to 4 s later.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    Drop();
    StartHost();
    engine().random().Seed(seed);
    ASSERT_TRUE(host_->LoadScene(kMainMenuScene));
    auto* m = engine().FindObjectOfType<MainMenuManager>();
    m->LoadScene();
    EXPECT_TRUE(Shown("Loading Panel"));
    EXPECT_EQ(m->loadingFill->fillAmount(), 0);
    const double start = Now();
    float last = 0;
    ASSERT_TRUE(RunUntil(300, [&] {
      // The scene is tested first, because `m` belongs to the menu and must not be used once the
      // park has replaced it.
      if (std::string(Scene()) == kGameScene) return true;
      EXPECT_GE(m->loadingFill->fillAmount(), last);
      last = m->loadingFill->fillAmount();
      return false;
    }));
    EXPECT_GE(Now() - start, 2.5 - 1e-6);
    // The upper bound allows 1.5 / 60 = 0.025 s more, as the change is seen only at a frame. The
    // lower bound allows just for rounding.
    EXPECT_LE(Now() - start, 4 + 1.5 / 60);
  }
}

TEST_F(MenuTest, TheQuitMenuOpensClosesAndLeadsBackToTheMainMenu) {
  Boot();
  for (const char* o :
       {"Quit Panel", "Quit Yes Button", "Quit No Button", "Quit Game Button", "Quit Panel Text"})
    EXPECT_EQ(Object(o)->transform().localScale().x, 0) << o;
  // The quit button and the question come in from the first frame.
  Frame();
  Follow({{"Quit Game Button", false, 0, 1, 0.5f, 0, kOut},
          {"Quit Panel Text", false, 0, 1, 0.5f, 0, kOut}},
         Now());
  RunFor(1);

  // Opening shrinks the button while the panel grows to 2 and rises from -615 to 0. The last
  // tween, the No button's, ends at 0.4 + 0.5 = 0.9 s.
  ASSERT_TRUE(Press("Quit Game Button"));
  Follow({{"Quit Game Button", false, 1, 0, 0.5f, 0, kOut},
          {"Quit Panel", false, 0, 2, 0.5f, 0, kOut},
          {"Quit Panel", true, -615, 0, 0.5f, 0, kOut},
          {"Quit Yes Button", false, 0, 1.5f, 0.5f, 0.3f, kOut},
          {"Quit No Button", false, 0, 1.5f, 0.5f, 0.4f, kOut}},
         Now());
  EXPECT_EQ(Object("Quit Panel")->transform().localScale(), (engine::Vec3{2, 2, 1}));

  // Closing takes the buttons away with No first, then the panel by 0.6 s. The quit button returns
  // only from 0.7 s, when the panel is gone.
  ASSERT_TRUE(Press("Quit No Button"));
  Follow({{"Quit Yes Button", false, 1.5f, 0, 0.5f, 0.1f, kOut},
          {"Quit No Button", false, 1.5f, 0, 0.5f, 0, kOut},
          {"Quit Panel", true, 0, -615, 0.5f, 0.1f, kIn},
          {"Quit Panel", false, 2, 0, 0.5f, 0.1f, kIn},
          {"Quit Game Button", false, 0, 1, 0.5f, 0.7f, kOut}},
         Now());
  EXPECT_STREQ(Scene(), kGameScene);

  ASSERT_TRUE(Press("Quit Game Button"));
  RunFor(1);
  ASSERT_TRUE(Press("Quit Yes Button"));
  Follow({{"Quit Panel Text", false, 1, 0, 0.5f, 0, kOut},
          {"Quit Yes Button", false, 1.5f, 0, 0.5f, 0, kOut},
          {"Quit No Button", false, 1.5f, 0, 0.5f, 0.1f, kOut},
          {"Quit Panel", false, 2, 0, 0.5f, 0.1f, kIn}},
         Now());
  // The panel's shrink ends last, at 0.1 + 0.5 = 0.6 s, and the main menu follows in the same
  // frame, as no further frame is run here.
  EXPECT_STREQ(Scene(), kMainMenuScene);
  EXPECT_TRUE(Shown("Play Button"));
}

TEST_F(MenuTest, ARoundTripThroughTheMenuKeepsTheParkAndTheServicesOnce) {
  Boot();
  RunFor(3);
  EconomyManager::Instance()->UpdateEconomyValues(1234);
  // The second trip opens the menu again in the same run, which is where a service made anew on
  // each opening would be counted twice.
  for (int trip = 0; trip < 2; ++trip) {
    SCOPED_TRACE(trip);
    ASSERT_TRUE(Press("Quit Game Button"));
    // The opening takes 0.9 s, so Yes is pressed while the panel is still coming in and has to
    // work then too.
    RunFor(0.6);
    ASSERT_TRUE(Press("Quit Yes Button"));
    ASSERT_TRUE(RunUntil(60, [&] { return std::string(Scene()) == kMainMenuScene; }));
    RunFor(2);
    ASSERT_TRUE(Press("Play Button"));
    ASSERT_TRUE(RunUntil(400, [&] { return std::string(Scene()) == kGameScene; }));
    RunFor(3);
    EXPECT_FLOAT_EQ(EconomyManager::Instance()->currentMoney, 1234);
    // One social start-up, one loader and one sound player however often the menu opened.
    EXPECT_EQ(engine().FindObjectsOfType<SocialSdkInitializer>(true).size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<Loader>(true).size(), 1u);
    EXPECT_NE(AudioManager::Instance(), nullptr);
  }
}

TEST_F(MenuTest, OptionsSetTheMixerAndHapticsAndComeBackAtStart) {
  OpenMainMenu();
  RunFor(2);
  EXPECT_FLOAT_EQ(engine().GetSystem<engine::AudioSystem>().masterVolume(), 1);
  ASSERT_TRUE(Press("Options Button"));
  // The options need 0.7 + 0.6 = 1.3 s to come in, so their controls are at full size from here
  // on.
  RunFor(1.5);
  auto* slider = Object("Volume Slider")->GetComponent<engine::Slider>();
  auto* toggle = Object("Vibration Toggle")->GetComponent<engine::Toggle>();
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_TRUE(toggle->isOn());
  // The mixer and the fill image are read straight after this without a frame, so the change has
  // to reach both within the call.
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(engine().GetSystem<engine::AudioSystem>().masterVolume(), 0.25f);
  EXPECT_FLOAT_EQ(Object("Volume Fill")->GetComponent<engine::Image>()->fillAmount(), 0.25f);
  ASSERT_TRUE(Press("Vibration Toggle"));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(Shown("Vibration Mark"));

  auto haptics = std::make_unique<engine::RecordingHaptics>();
  // The services take over ownership with the move, so a raw pointer is kept to read what was
  // played. It is good only as long as the services hold this recorder.
  engine::RecordingHaptics* played = haptics.get();
  services().SetHaptics(std::move(haptics));
  PlayHaptic(engine::HapticType::Success);
  EXPECT_TRUE(played->played.empty()) << "vibration is off";
  const nlohmann::json dump = host_->DumpState("options");
  // 0.25 has an exact binary form, so it survives the way from float to the dumped number and can
  // be compared for equality.
  EXPECT_EQ(dump["settings"], (nlohmann::json{{"volume", 0.25}, {"vibration", false}}));

  // Next run: applied before any scene, and shown on the options.
  host_->Quit();
  Drop();
  OpenMainMenu();
  EXPECT_FLOAT_EQ(engine().GetSystem<engine::AudioSystem>().masterVolume(), 0.25f);
  EXPECT_FLOAT_EQ(Object("Volume Slider")->GetComponent<engine::Slider>()->value(), 0.25f);
  EXPECT_FALSE(Object("Vibration Toggle")->GetComponent<engine::Toggle>()->isOn());
  RunFor(2);
  ASSERT_TRUE(Press("Options Button"));
  RunFor(1.5);
  ASSERT_TRUE(Press("Vibration Toggle"));
  auto again = std::make_unique<engine::RecordingHaptics>();
  // Drop ended the host that held the first recorder, so the old pointer must not be read any more
  // and a new recorder is installed.
  played = again.get();
  services().SetHaptics(std::move(again));
  PlayHaptic(engine::HapticType::Success);
  EXPECT_EQ(played->played.size(), 1u);
}

TEST_F(MenuTest, TheBackKeyOpensAndClosesTheQuitMenuAndLeavesTheOptions) {
  Boot();
  RunFor(1);
  auto* quit = engine().FindObjectOfType<TweenGame>();
  ASSERT_TRUE(PressBack(engine()));
  // The state flips with the key and not with the end of the tweens, so it can be checked before
  // any frame runs.
  EXPECT_TRUE(quit->isOpen());
  RunFor(1);
  ASSERT_TRUE(PressBack(engine()));
  EXPECT_FALSE(quit->isOpen());
  // Closing ends when the quit button is back, at 0.7 + 0.5 = 1.2 s, so after 1.5 s its scale is
  // 1.
  RunFor(1.5);
  EXPECT_FLOAT_EQ(Object("Quit Game Button")->transform().localScale().x, 1);

  ASSERT_TRUE(host_->LoadScene(kMainMenuScene));
  RunFor(2);
  auto* menu = engine().FindObjectOfType<TweenMainMenu>();
  ASSERT_TRUE(Press("Options Button"));
  RunFor(1.5);
  // In the options the key goes back to the play buttons. The same key pressed there later quits
  // the app, so the order of the two presses matters.
  ASSERT_TRUE(PressBack(engine()));
  EXPECT_FALSE(menu->showingOptions());
  RunFor(1.6);
  EXPECT_TRUE(Shown("Play Button"));
  EXPECT_FALSE(Shown("Options Objects"));
  ASSERT_TRUE(PressBack(engine()));
  // The quit tweens of the main menu take 0.6 s, and the request comes at their end.
  RunFor(0.7);
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuTest, TheLevelUpPanelShowsTheLevelAsCountedFromOneForThreeSeconds) {
  Boot();
  RunFor(3);
  // The level is set before the panel is switched on, since its text is read right after
  // activation without a frame between.
  GameManager::Instance()->gameLevel = 3;
  engine::GameObject* panel = Object("Level Up Panel");
  panel->SetActive(true);
  EXPECT_EQ(Object("Level Up Panel Text")->GetComponent<engine::Text>()->text(), "4");
  RunFor(LevelUpPanelHandler::kShowSeconds - 0.1);
  EXPECT_TRUE(panel->activeInHierarchy());
  // Together with the run above this is 0.1 s past the show time, so the two checks lie on either
  // side of the moment the panel hides.
  RunFor(0.2);
  EXPECT_FALSE(panel->activeInHierarchy());
}

}  // namespace
}  // namespace fairground::testing
