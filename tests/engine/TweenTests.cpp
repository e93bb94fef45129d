// Pins the tween engine as the game's menus and effects use it: exact end values at the
// duration, easing by name, delays that read the start value late, ping-pong loops, cancelling,
// owners destroyed mid-tween, callbacks that chain and cancel tweens, time scale, scene unloads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  TweenSystem& tweens() { return engine.GetSystem<TweenSystem>(); }

  Engine engine;
};

// Collects the errors logged while it lives.
class ErrorCapture {
 public:
  ErrorCapture()
      : id_(Log::AddSink([this](LogLevel level, std::string_view message) {
          if (level == LogLevel::Error) errors.emplace_back(message);
        })) {}
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  ~ErrorCapture() { Log::RemoveSink(id_); }

  std::vector<std::string> errors;

 private:
  int id_;
};

// Stand-ins for the three shapes of fadeable widget: a graphic's colour field, a canvas
// group's alpha field, and colour accessors.
class FakeGraphic : public Component {
 public:
  Color color{1, 0.5f, 0.25f, 1};
};
class FakeGroup : public Component {
 public:
  float alpha = 1;
};
class FakeLabel : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 private:
  Color color_{0.2f, 0.2f, 0.2f, 1};
};

// Starts a move from its first Update, the way game components start their effects.
class Launcher : public Component {
 public:
  void Update() override {
    if (launched_) return;
    launched_ = true;
    Tween::Move(gameObject(), {1, 0, 0}, 0.5f).OnComplete([this] {
      completedAt = engine().clock().time();
    });
    launchedAt = engine().clock().time();
  }
  double launchedAt = -1, completedAt = -1;

 private:
  bool launched_ = false;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// ---------------------------------------------------------------- easing curves

TEST(Ease, NamedCurvesGiveTheirKnownValues) {
  struct Case {
    const char* name;
    float progress;
    float expected;
  };
  const Case cases[] = {
      {"linear", 0.3f, 0.3f},
      {"easeInQuad", 0.5f, 0.25f},
      {"easeOutQuad", 0.5f, 0.75f},
      {"easeInOutCubic", 0.25f, 0.0625f},
      {"easeOutCirc", 0.5f, std::sqrt(0.75f)},
      {"easeInOutSine", 0.5f, 0.5f},
      {"easeInBack", 0.5f, -0.0876975f},
      {"easeOutElastic", 0.5f, 1.015625f},
      {"easeOutBounce", 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ease = EaseFromName(c.name);
    ASSERT_TRUE(ease.has_value());
    EXPECT_EQ(EaseName(*ease), c.name);
    EXPECT_NEAR(Evaluate(*ease, c.progress), c.expected, 1e-4f);
  }
}

// Every family: In starts slow, Out starts fast and mirrors In, both end points are exact (the
// expo curves are 2^-10 off there before our clamp), and the In/Out names are not swapped.
TEST(Ease, EveryFamilyHasExactEndsAndMirroredInAndOut) {
  const char* families[] = {"Quad", "Cubic", "Quart", "Quint",   "Sine",
                            "Expo", "Circ",  "Back",  "Elastic", "Bounce"};
  for (const char* family : families) {
    SCOPED_TRACE(family);
    auto in = EaseFromName(std::string("easeIn") + family);
    auto out = EaseFromName(std::string("easeOut") + family);
    auto inOut = EaseFromName(std::string("easeInOut") + family);
    ASSERT_TRUE(in && out && inOut);
    for (Ease e : {*in, *out, *inOut}) {
      EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
      EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
      EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
      EXPECT_EQ(Evaluate(e, -1.0f), 0.0f);
    }
    EXPECT_LT(Evaluate(*in, 0.3f), 0.3f);
    EXPECT_GT(Evaluate(*out, 0.3f), 0.3f);
    EXPECT_NEAR(Evaluate(*out, 0.3f), 1.0f - Evaluate(*in, 0.7f), 1e-4f);
    EXPECT_NEAR(Evaluate(*inOut, 0.5f), 0.5f, 1e-4f);
  }
}

TEST_F(TweenTest, UnknownEaseNameLogsAnErrorAndStaysLinear) {
  GameObject& panel = engine.CreateObject("panel");
  ErrorCapture log;
  Tween::Move(panel, {10, 0, 0}, 1.0f).SetEase("easeOutWobble");
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("easeOutWobble"), std::string::npos);
  EXPECT_FALSE(EaseFromName("EaseOutCirc").has_value());  // names are exact
  Frames(15);
  EXPECT_NEAR(panel.transform().position().x, 2.5f, 1e-3f);
}

// ---------------------------------------------------------------- timing and values

TEST_F(TweenTest, MoveFollowsItsEaseAndLandsExactlyOnTheTargetAtItsDuration) {
  GameObject& brick = engine.CreateObject("brick");
  brick.transform().SetPosition({1.1f, 1, 0});
  int completions = 0;
  TweenHandle h = Tween::Move(brick, {-0.3f, 1, -4}, 1.0f).SetEase(Ease::OutCirc).OnComplete([&] {
    ++completions;
  });

  Frames(30);  // t = 0.5: easeOutCirc(0.5) = sqrt(0.75)
  const float e = std::sqrt(0.75f);
  ExpectNear(brick.transform().position(), {1.1f - 1.4f * e, 1, -4 * e});

  Frames(29);
  EXPECT_GT(brick.transform().position().x, -0.3f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completions, 0);

  Frames(1);  // t = 1.0; 1.1 + (-0.3 - 1.1) is not -0.3 in floats, the end value must be
  EXPECT_EQ(brick.transform().position(), Vec3(-0.3f, 1, -4));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(Tween::IsTweening(brick));

  Frames(10);
  EXPECT_EQ(completions, 1);
}

// Float frame times add up a hair short or long of the duration; either way the tween ends on
// the frame where the clock reaches it, never one late.
TEST(TweenTiming, EndsOnTheFrameItsDurationRunsOutAtEveryFrameTime) {
  struct Case {
    double frameTime;
    float seconds;
    int frames;
  };
  const Case cases[] = {{1 / 60.0, 1.0f, 60}, {1 / 50.0, 1.0f, 50}, {1 / 20.0, 0.7f, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    Engine engine;
    int completedAt = 0;
    Tween::Value(0.0f, 1.0f, c.seconds, nullptr).OnComplete([&] {
      completedAt = static_cast<int>(engine.clock().frameCount());
    });
    for (int i = 0; i < c.frames + 5; ++i) engine.Step(c.frameTime);
    EXPECT_EQ(completedAt, c.frames);
  }
}

TEST_F(TweenTest, TweenMadeInUpdateFirstMovesNextFrameAndEndsItsDurationLater) {
  GameObject& note = engine.CreateObject("note");
  auto& launcher = note.AddComponent<Launcher>();
  Frames(1);
  EXPECT_EQ(note.transform().position(), Vec3(0, 0, 0));  // not moved in the frame it was made
  Frames(29);
  EXPECT_LT(launcher.completedAt, 0);
  Frames(1);
  EXPECT_NEAR(launcher.completedAt - launcher.launchedAt, 0.5, 1e-6);
  EXPECT_EQ(note.transform().position(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenTheDelayEnds) {
  GameObject& panel = engine.CreateObject("panel");
  panel.transform().SetPosition({0, 0, 0});
  Tween::Move(panel, {10, 0, 0}, 0.5f).SetDelay(0.5f);

  Frames(15);
  EXPECT_TRUE(Tween::IsTweening(panel));
  panel.transform().SetPosition({4, 0, 0});  // something else moves it during the delay
  Frames(14);
  EXPECT_EQ(panel.transform().position(), Vec3(4, 0, 0));  // untouched before the start

  Frames(16);  // t = 0.75: halfway from where it was at 0.5
  EXPECT_NEAR(panel.transform().position().x, 7.0f, 1e-3f);
  Frames(15);
  EXPECT_EQ(panel.transform().position(), Vec3(10, 0, 0));
  EXPECT_FALSE(Tween::IsTweening(panel));
}

TEST_F(TweenTest, AlphaFadesAWidgetFromTheAlphaItHasWhenItStarts) {
  GameObject& badge = engine.CreateObject("badge");
  auto& image = badge.AddComponent<FakeGraphic>();
  auto& group = badge.AddComponent<FakeGroup>();
  auto& label = badge.AddComponent<FakeLabel>();
  Tween::Alpha(image, 0.0f, 0.5f).SetDelay(0.25f);
  Tween::Alpha(group, 0.0f, 0.5f).SetDelay(0.25f);
  Tween::Alpha(label, 0.0f, 0.5f).SetDelay(0.25f);

  Frames(5);
  image.color.a = 0.8f;  // changed during the delay: the fade starts from here
  group.alpha = 0.8f;
  label.SetColor({0.2f, 0.2f, 0.2f, 0.8f});
  Frames(25);  // 0.25 s into the fade
  EXPECT_NEAR(image.color.a, 0.4f, 1e-3f);
  EXPECT_NEAR(group.alpha, 0.4f, 1e-3f);
  EXPECT_NEAR(label.color().a, 0.4f, 1e-3f);
  EXPECT_EQ(image.color.g, 0.5f);  // only alpha moves

  // The image goes away while its object stays: the fade must not touch it any more.
  engine.Destroy(image);
  Frames(30);
  EXPECT_EQ(badge.GetComponent<FakeGraphic>(), nullptr);
  EXPECT_EQ(group.alpha, 0.0f);
}

TEST_F(TweenTest, TransformTweensWorkInTheirOwnSpace) {
  GameObject& parent = engine.CreateObject("parent");
  parent.transform().SetPosition({100, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& world = engine.CreateObject("world", &parent);
  GameObject& local = engine.CreateObject("local", &parent);
  GameObject& grow = engine.CreateObject("grow", &parent);
  GameObject& wheel = engine.CreateObject("wheel");
  wheel.transform().SetPosition({3, 0, 0});

  Tween::Move(world, {1, 2, 3}, 0.5f);
  Tween::MoveLocal(local, {1, 0, 0}, 0.5f);
  Tween::Scale(grow, {3, 3, 3}, 0.5f);
  Tween::RotateAround(wheel, Vec3::Up(), 90.0f, 1.0f);

  Frames(30);
  ExpectNear(world.transform().position(), {1, 2, 3});
  EXPECT_EQ(local.transform().localPosition(), Vec3(1, 0, 0));
  ExpectNear(local.transform().position(), {102, 0, 0});
  EXPECT_EQ(grow.transform().localScale(), Vec3(3, 3, 3));
  ExpectNear(wheel.transform().forward(), Vec3(1, 0, 1).Normalized());  // 45 degrees in

  Frames(30);
  ExpectNear(wheel.transform().forward(), Vec3::Right());  // positive turn about up: clockwise
  EXPECT_EQ(wheel.transform().position(), Vec3(3, 0, 0));  // turns about its own position
}

// ---------------------------------------------------------------- loops

// The HUD shake: 0.07 s ping-pong for ever between two positions.
TEST_F(TweenTest, PingPongForeverGoesBackAndForthAndNeverCompletes) {
  GameObject& hud = engine.CreateObject("hud");
  const Vec3 a{0, 0, 0}, b{0.2f, 0.1f, 0};
  hud.transform().SetPosition(a);
  bool completed = false;
  Tween::Move(hud, b, 0.07f).SetLoops(-1, LoopType::PingPong).OnComplete([&] { completed = true; });

  float nearestA = 1, nearestB = 1;
  for (int frame = 1; frame <= 180; ++frame) {
    Frames(1);
    const double t = frame * static_cast<double>(static_cast<float>(kFrame));
    const double legs = t / 0.07;
    const double leg = std::floor(legs);
    const double frac = legs - leg;
    const float p = static_cast<float>(static_cast<long>(leg) % 2 == 0 ? frac : 1 - frac);
    const Vec3 pos = hud.transform().position();
    ExpectNear(pos, Lerp(a, b, p), 1e-3f);
    nearestA = std::min(nearestA, Distance(pos, a));
    nearestB = std::min(nearestB, Distance(pos, b));
  }
  EXPECT_LT(nearestA, 0.02f);
  EXPECT_LT(nearestB, 0.02f);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(Tween::IsTweening(hud));
}

TEST(TweenTiming, FiniteLoopsEndOnTheRightValueAtTheRightFrame) {
  struct Case {
    const char* story;
    float seconds;
    int loops;
    LoopType type;
    float atFrame20;  // value after 1/3 s (NaN: already done)
    int completesAtFrame;
    float finalValue;
  };
  const Case cases[] = {
      {"one play", 0.25f, 1, LoopType::Restart, NAN, 15, 1},
      {"zero loops play once", 0.25f, 0, LoopType::Restart, NAN, 15, 1},
      {"three restarts", 0.25f, 3, LoopType::Restart, 1 / 3.0f, 45, 1},
      {"there and back", 0.25f, 2, LoopType::PingPong, 2 / 3.0f, 30, 0},
      {"there, back, there", 0.25f, 3, LoopType::PingPong, 2 / 3.0f, 45, 1},
      {"zero seconds lands next frame", 0.0f, 1, LoopType::Restart, NAN, 1, 1},
      {"negative seconds too", -1.0f, 1, LoopType::Restart, NAN, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Engine engine;
    float value = -1;
    int completedAt = 0;
    Tween::Value(0.0f, 1.0f, c.seconds, [&](float v) { value = v; })
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { completedAt = static_cast<int>(engine.clock().frameCount()); });
    for (int frame = 1; frame <= 60; ++frame) {
      engine.Step(kFrame);
      if (frame == 20 && !std::isnan(c.atFrame20)) {
        EXPECT_NEAR(value, c.atFrame20, 1e-3f);
      }
    }
    EXPECT_EQ(completedAt, c.completesAtFrame);
    EXPECT_EQ(value, c.finalValue);
  }
}

// ---------------------------------------------------------------- stopping

TEST_F(TweenTest, CancelAllStopsEveryTweenOfThatObjectOnlyWhereTheyAre) {
  GameObject& panel = engine.CreateObject("panel");
  GameObject& other = engine.CreateObject("other");
  int panelCompletions = 0, otherCompletions = 0;
  float panelValue = 0;
  Tween::Move(panel, {10, 0, 0}, 1.0f).OnComplete([&] { ++panelCompletions; });
  Tween::Scale(panel, {2, 2, 2}, 1.0f).SetDelay(0.5f).OnComplete([&] { ++panelCompletions; });
  Tween::Value(panel, 0.0f, 1.0f, 1.0f, [&](float v) { panelValue = v; });
  Tween::Move(other, {0, 5, 0}, 1.0f).OnComplete([&] { ++otherCompletions; });

  Frames(30);
  Tween::CancelAll(panel);
  EXPECT_FALSE(Tween::IsTweening(panel));
  EXPECT_TRUE(Tween::IsTweening(other));
  const Vec3 stoppedAt = panel.transform().position();
  const float stoppedValue = panelValue;

  Frames(60);
  EXPECT_EQ(panel.transform().position(), stoppedAt);
  EXPECT_EQ(panel.transform().localScale(), Vec3(1, 1, 1));  // its delay never ran out
  EXPECT_EQ(panelValue, stoppedValue);
  EXPECT_EQ(panelCompletions, 0);
  EXPECT_EQ(otherCompletions, 1);
  EXPECT_EQ(other.transform().position(), Vec3(0, 5, 0));
}

TEST_F(TweenTest, HandlesAreSafeAfterTheTweenEndedOrTheEngineIsGone) {
  GameObject& panel = engine.CreateObject("panel");
  TweenHandle first = Tween::Move(panel, {1, 0, 0}, 0.1f);
  TweenHandle second = Tween::Scale(panel, {2, 2, 2}, 1.0f);
  second.Cancel();
  EXPECT_FALSE(second.IsActive());
  EXPECT_TRUE(first.IsActive());
  Frames(10);
  EXPECT_FALSE(first.IsActive());
  // Calls on ended tweens do nothing, and touch no other tween.
  TweenHandle third = Tween::Move(panel, {0, 0, 0}, 1.0f);
  first.SetLoops(-1).SetDelay(3).OnComplete([] { FAIL(); }).Cancel();
  EXPECT_TRUE(third.IsActive());
  EXPECT_FALSE(TweenHandle().IsActive());

  TweenHandle orphan;
  {
    Engine other;
    orphan = Tween::Move(other.CreateObject("x"), {1, 1, 1}, 1.0f);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive());
  orphan.SetEase(Ease::OutBack).Cancel();
}

TEST_F(TweenTest, DestroyedOwnerDropsItsTweensWithoutCompletion) {
  GameObject& brick = engine.CreateObject("brick");
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  GameObject& selfDestroying = engine.CreateObject("selfDestroying");
  int completions = 0, updatesAfterDestroy = 0;
  bool destroyed = false;
  Tween::Move(brick, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Tween::Value(child, 0.0f, 1.0f, 1.0f, [&](float) {
    if (destroyed) ++updatesAfterDestroy;
  });
  // Destroys its own owner from its update callback.
  Tween::Scale(selfDestroying, {3, 3, 3}, 1.0f).OnUpdate([&](float progress) {
    if (progress > 0.2f) engine.Destroy(selfDestroying);
  });

  Frames(10);
  engine.Destroy(brick);
  engine.Destroy(parent);  // takes the child and its tween with it
  Frames(1);
  destroyed = true;
  Frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(updatesAfterDestroy, 0);
  EXPECT_EQ(tweens().runningCount(), 0u);
}

// ---------------------------------------------------------------- callbacks

TEST_F(TweenTest, CompletionsRunInCreationOrderAndMayStartOrCancelTweens) {
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  GameObject& c = engine.CreateObject("c");
  std::vector<std::string> journal;
  int chainedAt = 0, sparklesDone = 0;

  Tween::Move(a, {1, 0, 0}, 1.0f)
      .OnUpdate([&](float p) {
        if (p == 1.0f) journal.push_back("a.last");
      })
      .OnComplete([&] {
        journal.push_back("a.done");
        EXPECT_FALSE(Tween::IsTweening(a));  // a finished tween no longer counts
        // Made inside the tween pass of frame 60: moves from frame 61, ends 0.5 s later.
        Tween::Move(a, {2, 0, 0}, 0.5f).OnComplete([&] {
          chainedAt = static_cast<int>(engine.clock().frameCount());
        });
        EXPECT_TRUE(Tween::IsTweening(a));
        // A burst of sparkles too: enough new tweens to outgrow any list being walked.
        for (int i = 0; i < 40; ++i)
          Tween::Value(a, 0.0f, 1.0f, 0.25f, nullptr).OnComplete([&] { ++sparklesDone; });
      });
  Tween::Value(b, 0.0f, 1.0f, 1.0f, nullptr).OnComplete([&] {
    journal.push_back("b.done");
    Tween::CancelAll(c);  // c would complete this same frame, after b
  });
  Tween::Value(c, 0.0f, 1.0f, 1.0f, nullptr).OnComplete([&] { journal.push_back("c.done"); });

  Frames(60);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.last", "a.done", "b.done"}));
  EXPECT_EQ(a.transform().position(), Vec3(1, 0, 0));  // the chained tween waits for frame 61

  Frames(15);
  EXPECT_EQ(sparklesDone, 40);
  Frames(14);
  EXPECT_EQ(chainedAt, 0);
  Frames(1);
  EXPECT_EQ(chainedAt, 90);
  EXPECT_EQ(a.transform().position(), Vec3(2, 0, 0));
}

// ---------------------------------------------------------------- time

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
  GameObject& world = engine.CreateObject("world");
  GameObject& menu = engine.CreateObject("menu");
  Tween::Move(world, {10, 0, 0}, 1.0f);
  Tween::Move(menu, {10, 0, 0}, 1.0f).SetIgnoreTimeScale();

  Frames(30);
  engine.clock().SetTimeScale(0);
  const Vec3 frozenAt = world.transform().position();
  Frames(30);
  EXPECT_EQ(world.transform().position(), frozenAt);
  EXPECT_EQ(menu.transform().position(), Vec3(10, 0, 0));

  engine.clock().SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(world.transform().position(), Vec3(10, 0, 0));
}

// ---------------------------------------------------------------- scenes

TEST_F(TweenTest, UnloadingASceneDropsItsTweensButKeepsThoseOfKeptObjects) {
  float looseValue = 0;
  engine.RegisterScene("A", [](Engine&, Scene&) {});
  engine.RegisterScene("B", [](Engine&, Scene&) {});
  engine.LoadScene("A");
  GameObject& inA = engine.CreateObject("inA");
  GameObject& kept = engine.CreateObject("kept");
  engine.DontDestroyOnLoad(kept);
  Tween::Move(inA, {1, 0, 0}, 1.0f);
  Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { looseValue = v; });  // belongs to scene A
  Tween::Move(kept, {1, 0, 0}, 1.0f);

  Frames(30);
  engine.LoadScene("B");
  EXPECT_EQ(tweens().runningCount(), 1u);
  const float looseAtUnload = looseValue;
  Frames(30);
  EXPECT_EQ(looseValue, looseAtUnload);
  EXPECT_EQ(kept.transform().position(), Vec3(1, 0, 0));
}
