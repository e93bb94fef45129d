// Timed routines: the frames they resume on at a fixed frame time, and the rules that stop them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The tests' probe component: its routines write a mark at each stage, and the tests read `marks`
// and `childSteps` to learn which frame a wait ended on or whether a routine still runs.
class Host : public Component {
 public:
  std::vector<std::pair<int, std::uint64_t>> marks;  // (step, frame)
  int childSteps = 0;
  bool flag = false;

  void Mark(int step) { marks.emplace_back(step, engine().clock().frameCount()); }

  // Each mark stands right behind one kind of wait, so the frame of step n tells when the nth wait
  // ended. Step 0 has no wait before it and runs inside StartCoroutine.
  Routine Timed() {
    Mark(0);
    co_await Wait(0.1);
    Mark(1);
    co_await NextFrame();
    Mark(2);
    co_await Wait(0);
    Mark(3);
    // The predicate reads `flag` through `this`, so the wait depends on the Host staying alive
    // while the routine is suspended.
    co_await Until([this] { return flag; });
    Mark(4);
    co_await Child();
    Mark(5);
  }
  // The counter moves on both sides of the wait: 1 means the child is waiting, 2 means it ran to
  // its end.
  Routine Child() {
    ++childSteps;
    co_await Wait(0.05);
    ++childSteps;
  }
  // Runs until something outside stops it. The wait comes before the mark, so starting it leaves
  // no mark, and afterwards each running copy adds one mark per frame.
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      Mark(9);
    }
  }
  void Op() { Mark(7); }
};

// Returns the frame of the first mark for a step, or 0 for a step not reached. Zero is free for
// that because the tests ask about steps marked after the first engine Step.
std::uint64_t FrameOf(const Host& h, int step) {
  for (auto [s, f] : h.marks)
    if (s == step) return f;
  return 0;
}

}  // namespace

TEST(Routines, ResumeOnTheFramesTheirWaitsCallFor) {
  Engine engine;
  Host& h = engine.CreateObject("host").AddComponent<Host>();
  engine.Step(kFrame);  // frame 1, t = 1/60
  h.StartCoroutine(h.Timed());
  EXPECT_EQ(FrameOf(h, 0), 1u) << "a routine runs at once up to its first wait";

  // Twenty more steps end on frame 21, well past the last timed wait, so a missing step 4 is due
  // to the flag and not to lack of time.
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  // Started at t = 1/60: due at t >= 7/60, which is frame 7.
  EXPECT_EQ(FrameOf(h, 1), 7u);
  EXPECT_EQ(FrameOf(h, 2), 8u);
  EXPECT_EQ(FrameOf(h, 3), 9u) << "Wait(0) resumes on the next frame";
  EXPECT_EQ(FrameOf(h, 4), 0u) << "still waiting for the flag";

  h.flag = true;
  engine.Step(kFrame);  // frame 22: predicate true, child starts and waits 0.05 s
  EXPECT_EQ(FrameOf(h, 4), 22u);
  EXPECT_EQ(h.childSteps, 1);
  // The child began waiting at t = 22/60, and 0.05 s is three frames, so it is due at 25/60, on
  // frame 25.
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_EQ(h.childSteps, 2);
  EXPECT_EQ(FrameOf(h, 5), 25u) << "the awaiting routine resumes as soon as the child ends";
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST(Routines, ScaledTimeDrivesWaits) {
  Engine engine;
  Host& h = engine.CreateObject("host").AddComponent<Host>();
  engine.clock().SetTimeScale(0.5f);
  h.StartCoroutine(h.Timed());
  // At half speed a frame adds 1/120 s. After 11 frames the clock shows about 0.092 s, short of
  // the 0.1 s wait that started at time zero.
  for (int i = 0; i < 11; ++i) engine.Step(kFrame);
  EXPECT_EQ(FrameOf(h, 1), 0u);
  engine.Step(kFrame);  // 12 frames at half speed = 0.1 s of game time
  EXPECT_EQ(FrameOf(h, 1), 12u);
}

TEST(Routines, StopRules) {
  struct Case {
    const char* what;
    void (*act)(Engine&, Host&);
    bool keepsRunning;
  };
  const Case cases[] = {
      {"disabling the component alone", [](Engine&, Host& h) { h.SetEnabled(false); }, true},
      {"deactivating its object", [](Engine&, Host& h) { h.gameObject().SetActive(false); }, false},
      {"deactivating an ancestor",
       [](Engine&, Host& h) { h.gameObject().parent()->SetActive(false); }, false},
      {"destroying its object", [](Engine& e, Host& h) { e.Destroy(h.gameObject()); }, false},
      {"StopAllCoroutines", [](Engine&, Host& h) { h.StopAllCoroutines(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    Host& h = engine.CreateObject("host", &root).AddComponent<Host>();
    // Taken before the act, because destroying the object may leave `h` dangling. After that the
    // test goes through `ref`, and tests it for null first.
    Ref<Host> ref(&h);
    h.StartCoroutine(h.Forever());
    h.StartCoroutine(h.Forever());  // several copies may run at once
    engine.Step(kFrame);
    // Two copies and one frame give two marks. A second frame makes four if the routines live on,
    // and leaves two if they were stopped.
    EXPECT_EQ(h.marks.size(), 2u);
    c.act(engine, h);
    engine.Step(kFrame);
    if (c.keepsRunning) {
      EXPECT_EQ(h.marks.size(), 4u);
    } else {
      EXPECT_TRUE(!ref || ref->marks.size() == 2u);
      EXPECT_EQ(engine.routines().runningCount(), 0u);
    }
  }
}

TEST(Routines, StopOneByIdAndRefuseToStartOnAnInactiveObject) {
  Engine engine;
  Host& h = engine.CreateObject("host").AddComponent<Host>();
  RoutineId a = h.StartCoroutine(h.Forever());
  h.StartCoroutine(h.Forever());
  h.StopCoroutine(a);
  engine.Step(kFrame);
  EXPECT_EQ(h.marks.size(), 1u);
  // Stops the remaining copy, so the zero count at the end speaks for the refused start alone.
  h.StopAllCoroutines();

  h.gameObject().SetActive(false);
  // The call to Forever still makes a Routine; the id 0 says that it was not started, and the
  // running count confirms it.
  EXPECT_EQ(h.StartCoroutine(h.Forever()), 0u);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST(Routines, DelayedCallsRunOnceAndDieWithTheirComponent) {
  Engine engine;
  Host& h = engine.CreateObject("host").AddComponent<Host>();
  h.Invoke(&Host::Op, 0.05f);
  EXPECT_TRUE(h.IsInvoking());
  // Three frames reach 0.05 s, hence the mark on frame 3. The other seven would show a call that
  // repeats.
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  EXPECT_EQ(h.marks, (std::vector<std::pair<int, std::uint64_t>>{{7, 3}}));
  EXPECT_FALSE(h.IsInvoking());

  Host& doomed = engine.CreateObject("doomed").AddComponent<Host>();
  doomed.Invoke(&Host::Op, 0.05f);
  engine.Destroy(doomed.gameObject());
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // must not call into freed memory
  // A zero delay does not call at once: the cancel on the next line still comes in time, and the
  // mark count stays at 1.
  h.Invoke(&Host::Op, 0.0f);
  h.CancelInvoke();
  engine.Step(kFrame);
  EXPECT_EQ(h.marks.size(), 1u);
}

TEST(Clock, AFrameCountsAtMostAThirdOfASecondOfGameTime) {
  // A hitch (a debugger stop, a slow disk) must not throw the game far ahead: the frame's real
  // length is capped at 1/3 s before the time scale applies, and so are the fixed steps it owes.
  struct Case {
    double frame;
    float timeScale;
    float deltaTime;
    int fixedSteps;
  };
  constexpr float kCap = 1.0f / 3.0f;
  // For the row with 5 s at scale 0.5, the frame is capped to 1/3 s and then halved to 1/6 s. The
  // step counts fit a fixed step of 0.02 s: 1/6 s holds 8 whole steps and 0.25 s holds 12. A
  // negative frame adds no time.
  for (Case c : {Case{1.0 / 60, 1, 1.0f / 60, 0}, Case{0.25, 1, 0.25f, 12}, Case{1.0 / 3, 1, kCap, 16},
                 Case{2, 1, kCap, 16}, Case{1e9, 1, kCap, 16}, Case{5, 0.5f, kCap / 2, 8},
                 Case{-1, 1, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.frame << " s at scale " << c.timeScale);
    // A new clock for each row, so `time()` after one frame must equal that frame's delta.
    Clock clock;
    clock.SetTimeScale(c.timeScale);
    EXPECT_EQ(clock.BeginFrame(c.frame), c.fixedSteps);
    EXPECT_FLOAT_EQ(clock.deltaTime(), c.deltaTime);
    EXPECT_NEAR(clock.time(), c.deltaTime, 1e-6);
  }

  // In the engine: a one-second wait takes three ten-second frames.
  struct Sleeper : Component {
    int woke = 0;
    Routine Nap() {
      co_await Wait(1);
      ++woke;
    }
  };
  Engine engine;
  Sleeper& s = engine.CreateObject("sleeper").AddComponent<Sleeper>();
  s.StartCoroutine(s.Nap());
  engine.Step(10);
  engine.Step(10);
  EXPECT_EQ(s.woke, 0);
  EXPECT_NEAR(engine.clock().time(), 2.0 / 3.0, 1e-6);
  engine.Step(10);
  EXPECT_EQ(s.woke, 1);
}
