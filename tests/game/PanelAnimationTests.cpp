// The panel animations: the out-of-cash panel's pop, the flying HUD element, the 3D panel's
// pulse, the notification banner, the level-complete screen, the spinning icon, the cash burst's
// aiming and the held button. Components on a bare canvas, or in the Game scene where the park
// wires them.
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cash/CashAnimScript.h"
#include "game/cash/MoneyAdder.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/ui/AnimationTweener.h"
#include "game/ui/LevelTween.h"
#include "game/ui/MoveSimpleUIElement.h"
#include "game/ui/NotificationsAnimation.h"
#include "game/ui/RotateUI.h"
#include "game/ui/ThreeDAnimationTweener.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60.0;

// A screen canvas of its own engine, with widgets put on it by name.
struct Canvas {
  engine::Engine engine;
  GameObject& root = engine.CreateObject("Canvas");
  Canvas() { root.AddComponent<engine::Canvas>(); }
  GameObject& Widget(const std::string& name, Vec2 position, GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, parent ? parent : &root);
    o.AddComponent<engine::RectTransform>(Vec2{100, 100}, position);
    return o;
  }
  void Run(double seconds) {
    for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) engine.Step(kFrame);
  }
  static Vec2 At(GameObject& o) {
    return o.GetComponent<engine::RectTransform>()->anchoredPosition;
  }
};

TEST(MoveSimpleUIElement, StopsWithinFiveUnitsAndFliesAtTheSquareOfItsSpeed) {
  // Within 5 units it stops on the first physics step; with both flags it stays where it is.
  {
    Canvas c;
    GameObject& end = c.Widget("End", {0, 0});
    GameObject& note = c.Widget("Note", {4, 0});
    auto& mover = note.AddComponent<MoveSimpleUIElement>();
    mover.endPos = &end;
    mover.ignoreStartPos = mover.dontDestroy = mover.dontHide = true;
    mover.StartMovement();
    c.Run(0.05);
    EXPECT_FALSE(mover.start);
    EXPECT_TRUE(note.activeInHierarchy());
    EXPECT_EQ(Canvas::At(note), (Vec2{4, 0}));
  }
  // Ten physics steps of flight: twice the speed goes four times as far.
  auto flown = [](float speed) {
    Canvas c;
    GameObject& end = c.Widget("End", {600, 0});
    GameObject& note = c.Widget("Note", {0, 0});
    auto& mover = note.AddComponent<MoveSimpleUIElement>();
    mover.endPos = &end;
    mover.speed = speed;
    mover.StartMovement();
    c.engine.Step(0.02);  // the routine sets it going after this frame's physics step
    for (int i = 0; i < 10; ++i) c.engine.Step(0.02);
    return Canvas::At(note).x;
  };
  EXPECT_NEAR(flown(10), 10 * 10 * 0.02f * 10, 1e-3f);
  EXPECT_NEAR(flown(20), 4 * flown(10), 1e-3f);
  // Far from its end it flies on and arrives: destroyed and gone.
  Canvas c;
  GameObject& end = c.Widget("End", {100, 0});
  GameObject& note = c.Widget("Note", {0, 0});
  auto& mover = note.AddComponent<MoveSimpleUIElement>();
  mover.endPos = &end;
  mover.speed = 20;
  mover.StartMovement();
  engine::Ref<GameObject> alive(&note);
  for (int i = 0; i < 20 && alive; ++i) c.engine.Step(0.02);
  EXPECT_FALSE(alive);
}

TEST(ThreeDAnimationTweener, PulsesScaleUpForOneSecondEachTimeItComesOn) {
  auto controller = engine::ParseAnimatorController(
      R"({"parameters": [{"name": "ScaleUp", "type": "bool"}],
          "clips": [{"name": "Idle", "length": 1, "loop": true}],
          "states": [{"name": "Idle", "clip": "Idle"}], "defaultState": "Idle",
          "transitions": []})",
      "panel");
  ASSERT_TRUE(controller) << controller.error();
  Canvas c;
  GameObject& panel = c.engine.CreateObject("Panel");
  panel.SetActive(false);
  auto& animator = panel.AddComponent<engine::Animator>(controller.controller());
  panel.AddComponent<ThreeDAnimationTweener>();
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    panel.SetActive(true);
    EXPECT_TRUE(animator.GetBool("ScaleUp"));
    c.Run(0.95);
    EXPECT_TRUE(animator.GetBool("ScaleUp"));
    c.Run(0.1);
    EXPECT_FALSE(animator.GetBool("ScaleUp"));
    panel.SetActive(false);
  }
}

TEST(NotificationsAnimation, ComesInFromItsStartAndGoesAtOnceWhenClosed) {
  Canvas c;
  GameObject& banner = c.Widget("Banner", {0, 0});
  banner.SetActive(false);
  auto& image = banner.AddComponent<engine::Image>();
  GameObject& label = c.Widget("Banner Text", {0, 0}, &banner);
  auto& text = label.AddComponent<engine::Text>("Build the Round Rockets", 30);
  auto& anim = banner.AddComponent<NotificationsAnimation>();
  anim.notification = &banner;
  anim.notificationText = &text;
  anim.leanType = "easeOutBack";
  anim.targetScale = {1.2f, 1.2f, 1};
  anim.fromPosition = {0, -300, 0};
  anim.toPosition = {0, 100, 0};
  anim.delayTime = 0.5f;
  banner.transform().SetLocalScale({0, 0, 0});
  banner.SetActive(true);
  EXPECT_EQ(Canvas::At(banner), (Vec2{0, -300}));
  c.Run(0.5);
  EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
  EXPECT_NEAR(Canvas::At(banner).y, -100, 8);
  EXPECT_FLOAT_EQ(banner.transform().localScale().x, 0) << "the growth waits its delay";
  c.Run(0.5);
  EXPECT_NEAR(banner.transform().localScale().x, 1.2f * engine::Evaluate(Ease::OutBack, 0.5f),
              0.03f);
  c.Run(0.6);
  EXPECT_FLOAT_EQ(image.color.a, 1);
  EXPECT_EQ(Canvas::At(banner), (Vec2{0, 100}));
  EXPECT_FLOAT_EQ(banner.transform().localScale().x, 1.2f);

  anim.CloseAnimationAfterDelay();
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_EQ(text.text(), "");
}

TEST(LevelTween, TheTitleBouncesInAndThePanelStarsAndScoresFollow) {
  Canvas c;
  LevelTween* tween = nullptr;
  GameObject& screen = c.Widget("Level Complete", {0, 0});
  tween = &screen.AddComponent<LevelTween>();
  auto make = [&](const char* name, float scale) {
    GameObject& o = c.Widget(name, {0, 0}, &screen);
    o.transform().SetLocalScale({scale, scale, scale});
    return engine::Ref<GameObject>(&o);
  };
  tween->levelSucess = make("Level Sucess", 0);
  tween->backPanel = make("Back Panel", 1);
  tween->homeButton = make("Home", 0);
  tween->replayButton = make("Replay", 0);
  tween->star1 = make("Star 1", 0);
  tween->star2 = make("Star 2", 0);
  tween->star3 = make("Star 3", 0);
  tween->score = make("Score", 1);
  auto& scoreText = tween->score->AddComponent<engine::Text>("100", 30);
  scoreText.color.a = 0;
  tween->colorWheel = make("Colour Wheel", 1);
  c.Run(1.5);  // 1 s into the title's bounce
  EXPECT_NEAR(tween->levelSucess->transform().localScale().x,
              1.5f * engine::Evaluate(Ease::OutElastic, 0.5f), 0.02f);
  c.Run(1.2);  // the title has bounced in and started rising; the panel moves 0.5 s after
  EXPECT_NEAR(Canvas::At(*tween->levelSucess).y, 747, 1);
  c.Run(1.1);  // 3.8 s: the panel is in, the stars start
  EXPECT_EQ(Canvas::At(*tween->backPanel), LevelTween::kPanelPosition);
  EXPECT_LT(scoreText.color.a, 1) << "the score fades in from 3.5 s to 4 s";
  c.Run(2.3);
  EXPECT_FLOAT_EQ(scoreText.color.a, 1);
  for (const auto& star : {tween->star1, tween->star2, tween->star3})
    EXPECT_FLOAT_EQ(star->transform().localScale().x, 1) << star->name();
  EXPECT_FLOAT_EQ(tween->homeButton->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(tween->levelSucess->transform().localScale().x, 1);
  // The wheel turns a full round backwards every 10 s from its first frame: 6.1 s in it has
  // turned 219° back.
  EXPECT_NEAR(tween->colorWheel->transform().localEulerAngles().z, 360 - 219, 0.5f);
}

TEST(RotateUI, TurnsTwentyDegreesASecondClockwise) {
  Canvas c;
  GameObject& icon = c.Widget("Icon", {0, 0});
  icon.AddComponent<RotateUI>();
  c.Run(1.5);
  EXPECT_NEAR(icon.transform().localEulerAngles().z, 330, 0.5f);
}

TEST(MoneyAdder, AHeldButtonClicksOnceAFrame) {
  Canvas c;
  GameObject& o = c.Widget("Add Cash", {0, 0});
  auto& button = o.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  auto& adder = o.AddComponent<MoneyAdder>();
  c.Run(kFrame);
  adder.OnPointerDown({});
  c.Run(1);
  EXPECT_EQ(clicks, 60);
  adder.OnPointerUp({});
  c.Run(0.5);
  EXPECT_EQ(clicks, 60);
}

class ParkPanelTest : public GameFixture {};

TEST_F(ParkPanelTest, TheOutOfCashPanelAlwaysPopsFromItsSmallSize) {
  Boot();
  RunFor(3);
  GameObject& panel = *UIManager::Instance()->outOfCash;
  EXPECT_FLOAT_EQ(panel.transform().localScale().x, AnimationTweener::kStartScale);
  auto expected = [](double t) {
    const float s = AnimationTweener::kStartScale;
    return s + (1 - s) * engine::Evaluate(Ease::OutBack, static_cast<float>(std::min(1.0, t)));
  };
  // Closed half way, after the pop, and half way again: each pop starts from the same size.
  for (double closeAfter : {0.5, 1.5, 0.25}) {
    SCOPED_TRACE(closeAfter);
    panel.SetActive(true);
    const double start = Now();
    Frame();
    EXPECT_NEAR(panel.transform().localScale().x, expected(Now() - start), 1e-3f);
    RunFor(closeAfter - kFrame);
    EXPECT_NEAR(panel.transform().localScale().x, expected(Now() - start), 1e-3f);
    panel.SetActive(false);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, AnimationTweener::kStartScale);
    RunFor(1);  // a pop cut short does not grow the hidden panel
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, AnimationTweener::kStartScale);
  }
  // Its close button's delayed close.
  panel.SetActive(true);
  panel.GetComponent<AnimationTweener>()->CloseOutOFCashPanel();
  RunFor(2.9);
  EXPECT_TRUE(panel.activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(ParkPanelTest, TheCashBurstIsAimedAtTheCashBoxOnEveryActivation) {
  Boot();
  RunFor(0.5);
  ReferenceManager* refs = ReferenceManager::Instance();
  const std::size_t notes = refs->CashAnimObject->children().size();
  ASSERT_GT(notes, 0u);
  GameObject& holder = engine().CreateObject("Cash Anim Holder");
  holder.SetActive(false);
  auto& script = holder.AddComponent<CashAnimScript>();
  for (std::size_t time = 1; time <= 2; ++time) {
    holder.SetActive(true);
    EXPECT_EQ(script.scripts.size(), notes * time) << "appended again, never cleared";
    holder.SetActive(false);
  }
  for (const auto& mover : script.scripts) {
    EXPECT_EQ(mover->endPos.get(), refs->cashEndPos.get());
    mover->SetEnabled(false);
  }
  script.EnableScripts();
  for (const auto& mover : script.scripts) EXPECT_TRUE(mover->enabled());
}

}  // namespace
}  // namespace fairground::testing
