// The engine model's lifecycle rules, pinned by a component that records what it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public Component {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { journal_->Add(label_, "Awake"); }
  void OnEnable() override { journal_->Add(label_, "OnEnable"); }
  void Start() override { journal_->Add(label_, "Start"); }
  void FixedUpdate() override { journal_->Add(label_, "FixedUpdate"); }
  void Update() override { journal_->Add(label_, "Update"); }
  void LateUpdate() override { journal_->Add(label_, "LateUpdate"); }
  void OnDisable() override { journal_->Add(label_, "OnDisable"); }
  void OnDestroy() override { journal_->Add(label_, "OnDestroy"); }
  void OnApplicationQuit() override { journal_->Add(label_, "OnApplicationQuit"); }
  void OnApplicationPause(bool paused) override {
    journal_->Add(label_, paused ? "Paused" : "Resumed");
  }

 private:
  Journal* journal_;
  std::string label_;
};

// Adds another recorder during its own Update: that one must start on the next frame.
class Spawner : public Component {
 public:
  explicit Spawner(Journal* journal) : journal_(journal) {}
  void Update() override {
    if (!spawned_) {
      spawned_ = true;
      gameObject().AddComponent<Recorder>(journal_, "late");
    }
  }

 private:
  Journal* journal_;
  bool spawned_ = false;
};

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

TEST(Lifecycle, CallbackOrderAcrossCreationActivationDestructionAndCopies) {
  Journal j;
  Engine engine;
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child", &parent);
  parent.AddComponent<Recorder>(&j, "p");
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

  // A component on an inactive branch waits for activation before it wakes.
  child.SetActive(false);
  child.AddComponent<Recorder>(&j, "c");
  EXPECT_TRUE(j.Take().empty());

  // The fixed step (0.02 s) is not due in the first 1/60 s frame; Start precedes Update.
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));

  child.SetActive(true);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  engine.Step(kFrame);
  EXPECT_TRUE(j.Take().empty()) << "inactive objects get no ticks";
  parent.SetActive(true);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));

  // Disabling the component alone: OnDisable, no ticks; Start waits until enabled.
  Recorder* c = child.GetComponent<Recorder>();
  c->SetEnabled(false);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"c.OnDisable"}));
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));
  c->SetEnabled(true);
  j.Take();

  // A template copy wakes at once, with its own components, named after the template.
  GameObject& tmpl = engine.CreateTemplate("brick");
  tmpl.AddComponent<Recorder>(&j, "t");
  EXPECT_TRUE(j.Take().empty()) << "templates never wake";
  GameObject& copy = engine.Instantiate(tmpl);
  EXPECT_EQ(copy.name(), "brick");
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));

  // Destruction waits for the end of the frame, after LateUpdate.
  engine.Destroy(parent);
  EXPECT_TRUE(j.Take().empty());
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(),
            (std::vector<std::string>{"c.Start", "t.Start", "p.FixedUpdate", "c.FixedUpdate",
                                      "t.FixedUpdate", "p.Update", "c.Update", "t.Update",
                                      "p.LateUpdate", "c.LateUpdate", "t.LateUpdate", "p.OnDisable",
                                      "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));

  engine.Quit();
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"t.OnApplicationQuit"}));
  EXPECT_TRUE(engine.quitRequested());
}

TEST(Lifecycle, TheBackgroundAndTheReturnAreToldOnceEachToActiveComponents) {
  Journal j;
  Engine engine;
  engine.CreateObject("a").AddComponent<Recorder>(&j, "a");
  GameObject& away = engine.CreateObject("b");
  away.SetActive(false);
  away.AddComponent<Recorder>(&j, "b");
  engine.Step(kFrame);
  j.Take();
  // Told twice, as a phone's will- and did-enter-background are: the components hear it once.
  engine.PauseApp(true);
  engine.PauseApp(true);
  EXPECT_TRUE(engine.appPaused());
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"a.Paused"}));
  engine.PauseApp(false);
  engine.PauseApp(false);
  EXPECT_FALSE(engine.appPaused());
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"a.Resumed"}));
  EXPECT_FALSE(engine.quitRequested());
}

TEST(Lifecycle, ComponentAddedDuringAPassStartsOnTheNextFrame) {
  Journal j;
  Engine engine;
  GameObject& go = engine.CreateObject("spawner");
  go.AddComponent<Spawner>(&j);
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update",
                                                "late.LateUpdate"}));
}

TEST(Lifecycle, SceneBuilderReferencesAreInPlaceBeforeAwake) {
  // Objects made by a scene builder wake after the builder finished, in creation order.
  struct Peer : Component {
    Ref<GameObject> other;
    bool sawOther = false;
    void Awake() override { sawOther = static_cast<bool>(other); }
  };
  Engine engine;
  engine.RegisterScene("Park", [](Engine& e, Scene&) {
    auto& a = e.CreateObject("a");
    auto& b = e.CreateObject("b");
    a.AddComponent<Peer>().other = &b;
  });
  ASSERT_TRUE(engine.LoadScene("Park"));
  EXPECT_TRUE(engine.Find("a")->GetComponent<Peer>()->sawOther);
  EXPECT_EQ(engine.activeScene()->name(), "Park");
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
}

TEST(Lifecycle, AnAwakeThatKeepsItsObjectAliveDoesNotSkipTheNextObject) {
  struct Keeper : Component {
    void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
  };
  Journal j;
  Engine engine;
  engine.RegisterScene("Park", [&](Engine& e, Scene&) {
    e.CreateObject("kept").AddComponent<Keeper>();
    e.CreateObject("next").AddComponent<Recorder>(&j, "next");
  });
  engine.LoadScene("Park");
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"next.Awake", "next.OnEnable"}));
}

TEST(Lifecycle, LoadingASceneEndsTheOldOneButKeepsDontDestroyOnLoadObjects) {
  Journal j;
  Engine engine;
  engine.RegisterScene("A", [&](Engine& e, Scene&) {
    e.CreateObject("inA").AddComponent<Recorder>(&j, "a");
    auto& kept = e.CreateObject("kept");
    kept.AddComponent<Recorder>(&j, "k");
    e.DontDestroyOnLoad(kept);
  });
  engine.RegisterScene("B", [](Engine& e, Scene&) { e.CreateObject("inB"); });
  engine.LoadScene(0);
  j.Take();
  // A load asked for inside a frame happens at the end of that frame.
  struct Loader : Component {
    void Update() override { engine().LoadScene("B"); }
  };
  engine.Find("inA")->AddComponent<Loader>();
  engine.Step(kFrame);
  EXPECT_EQ(engine.activeScene()->name(), "B");
  EXPECT_EQ(engine.Find("inA"), nullptr);
  ASSERT_NE(engine.Find("kept"), nullptr);
  auto lines = j.Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "a.OnDestroy"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "k.OnDestroy"), lines.end());
}

TEST(Lifecycle, KeptObjectsASceneBuilderTouchesCatchUpWhenTheLoadEnds) {
  // Activation changes wait while a scene builds; when it is built, objects the builder kept
  // alive or made under a kept object wake and tick, and a kept object it switched off (or whose
  // component it disabled) stops. "Music" is kept from the menu, awake and ticking.
  struct Case {
    const char* what;
    const char* label;  // whose lines are looked at
    void (*build)(Journal&, Engine&);
    std::vector<std::string> atLoad, nextFrame;
  };
  const std::vector<std::string> wakes{"Awake", "OnEnable"};
  const std::vector<std::string> ticks{"Start", "FixedUpdate", "Update", "LateUpdate"};
  const std::vector<std::string> running{"FixedUpdate", "Update", "LateUpdate"};
  const Case cases[] = {
      {"the builder keeps its own object alive", "lamp",
       [](Journal& j, Engine& e) {
         auto& lamp = e.CreateObject("lamp");
         lamp.AddComponent<Recorder>(&j, "lamp");
         e.DontDestroyOnLoad(lamp);
       },
       wakes, ticks},
      {"the builder makes an object under a kept one", "child",
       [](Journal& j, Engine& e) {
         e.CreateObject("child", e.FindIncludingInactive("Music")).AddComponent<Recorder>(&j,
                                                                                          "child");
       },
       wakes, ticks},
      {"the builder switches a kept object off", "music",
       [](Journal&, Engine& e) { e.FindIncludingInactive("Music")->SetActive(false); },
       {"OnDisable"}, {}},
      {"the builder disables a kept component", "music",
       [](Journal&, Engine& e) {
         e.FindIncludingInactive("Music")->GetComponent<Recorder>()->SetEnabled(false);
       },
       {"OnDisable"}, {}},
      {"the builder leaves the kept object alone", "music",
       [](Journal&, Engine&) {}, {}, running},
  };
  auto linesOf = [](const std::string& label, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(label + ".", 0) == 0) out.push_back(l.substr(label.size() + 1));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal j;
    Engine engine;
    engine.RegisterScene("Menu", [&](Engine& e, Scene&) {
      auto& music = e.CreateObject("Music");
      music.AddComponent<Recorder>(&j, "music");
      e.DontDestroyOnLoad(music);
    });
    engine.RegisterScene("Game", [&](Engine& e, Scene&) { c.build(j, e); });
    engine.LoadScene("Menu");
    engine.Step(0.02);  // music has started and ticks
    j.Take();
    engine.LoadScene("Game");
    EXPECT_EQ(linesOf(c.label, j.Take()), c.atLoad);
    engine.Step(0.02);  // exactly one fixed step
    EXPECT_EQ(linesOf(c.label, j.Take()), c.nextFrame);
  }
}

namespace {

// Its Start switches another object on.
class Waker : public Component {
 public:
  Waker(Journal* journal, GameObject* wakes) : journal_(journal), wakes_(wakes) {}
  void Start() override {
    journal_->Add("w", "Start");
    wakes_->SetActive(true);
  }

 private:
  Journal* journal_;
  GameObject* wakes_;
};

}  // namespace

TEST(Lifecycle, StartsComeInAttachOrderOnlyOnceEnabledAndTakeInWhatAStartSwitchesOn) {
  Journal j;
  Engine engine;
  std::vector<GameObject*> pool;
  for (const char* name : {"a", "b", "c"}) {
    GameObject& o = engine.CreateObject(name);
    o.SetActive(false);
    o.AddComponent<Recorder>(&j, name);
    pool.push_back(&o);
  }
  GameObject& woken = engine.CreateObject("woken");
  woken.SetActive(false);
  woken.AddComponent<Recorder>(&j, "d");
  engine.Step(kFrame);
  EXPECT_TRUE(j.Take().empty()) << "nothing inactive starts";

  // Switched on c, then a, then b off again before the frame: a and c start in the order they
  // were made; b starts once it is on for a frame.
  pool[2]->SetActive(true);
  pool[0]->SetActive(true);
  pool[1]->SetActive(true);
  pool[1]->SetActive(false);
  j.Take();
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"a.Start", "c.Start", "a.FixedUpdate",
                                                "c.FixedUpdate", "a.Update", "c.Update",
                                                "a.LateUpdate", "c.LateUpdate"}));
  pool[1]->SetActive(true);
  pool[0]->SetActive(false);
  pool[2]->SetActive(false);
  j.Take();
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(),
            (std::vector<std::string>{"b.Start", "b.FixedUpdate", "b.Update", "b.LateUpdate"}));

  // What a Start switches on starts in the same frame, before the frame's Update.
  engine.CreateObject("waker").AddComponent<Waker>(&j, &woken);
  pool[1]->SetActive(false);
  j.Take();
  engine.Step(kFrame);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"w.Start", "d.Awake", "d.OnEnable", "d.Start",
                                                "d.FixedUpdate", "d.Update", "d.LateUpdate"}));
}
