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
