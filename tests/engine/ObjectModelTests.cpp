// Weak handles, template copies with reference remapping, lookups, the singleton accessor and the
// transform conventions.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One component that holds a reference of each kind a template copy has to deal with, beside a
// plain value. The Handles tests also use it as an ordinary component to destroy.
struct Pile : Component {
  Ref<GameObject> slot;  // inside the template: follows the copy
  Ref<GameObject> hud;   // outside: stays pointing at the original
  Ref<Pile> self;        // a component inside: follows the copy
  // References held in a vector's own storage must follow the copy as well, not just those that
  // are direct members.
  std::vector<Ref<GameObject>> slots;
  int coins = 0;
};

// Separate types give separate Singleton instantiations, so whatever static state the template
// keeps for one test's type is not shared with the others.
struct Manager : Singleton<Manager> {};
struct Seeker : Singleton<Seeker> {};
struct Live : Singleton<Live, InstanceRule::FollowActive> {};

}  // namespace

TEST(Handles, ReadAbsentOnceTheTargetIsReallyDestroyed) {
  Engine engine;
  GameObject& go = engine.CreateObject("brick");
  Pile& pile = go.AddComponent<Pile>();
  Ref<GameObject> obj(&go);
  Ref<Pile> comp(&pile);
  // Converts a handle to one of the base type. The converted handle has to track the target's life
  // by itself, as the check on it after the step shows.
  Ref<Component> base = comp;
  engine.Destroy(go);
  EXPECT_TRUE(obj) << "destruction takes effect at the end of the frame";
  engine.Step(kFrame);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(base);
  EXPECT_EQ(comp.get(), nullptr);

  GameObject& keeper = engine.CreateObject("keeper");
  Pile& lone = keeper.AddComponent<Pile>();
  Ref<Pile> loneRef(&lone);
  // Passing a component instead of an object removes just that component: its handle goes empty
  // while the keeper stays alive without a Pile.
  engine.Destroy(lone);
  engine.Step(kFrame);
  EXPECT_FALSE(loneRef);
  EXPECT_EQ(keeper.GetComponent<Pile>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(&keeper));
}

TEST(Handles, DelayedDestroyWaitsItsTime) {
  Engine engine;
  Ref<GameObject> obj(&engine.CreateObject("note"));
  engine.Destroy(*obj, 0.1f);
  // Five frames make 5/60 = 0.083 s, short of the 0.1 s delay. The sixth brings the total to 0.1
  // s, right on the boundary, so a change in how time is summed or compared can shift the result
  // by a frame.
  for (int i = 0; i < 5; ++i) engine.Step(kFrame);
  EXPECT_TRUE(obj);
  engine.Step(kFrame);
  EXPECT_FALSE(obj);
}

TEST(Copies, CopyTheWholeTreeAndRemapReferencesThatPointInside) {
  Engine engine;
  // Created outside the template, so a reference to it has no counterpart in the copy and must be
  // left as it is.
  GameObject& hud = engine.CreateObject("hud");
  GameObject& tmpl = engine.CreateTemplate("Cash Pile");
  GameObject& slot = engine.CreateObject("slot", &tmpl);
  slot.transform().SetLocalPosition({1, 0, 2});
  slot.SetTag("collectionArea");
  engine.CreateObject("slot2", &tmpl);
  Pile& p = tmpl.AddComponent<Pile>();
  p.slot = &slot;
  p.hud = &hud;
  p.self = &p;
  p.slots = {&slot, tmpl.FindChild("slot2")};
  p.coins = 7;

  GameObject& a = engine.Instantiate(tmpl, {10, 0, 0}, Quat::Identity());
  // A second copy of the same template, to show that each copy gets its own children and that the
  // first remapping does not carry over into the next.
  GameObject& b = engine.Instantiate(tmpl);
  Pile* pa = a.GetComponent<Pile>();
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(a.name(), "Cash Pile");
  EXPECT_EQ(a.childCount(), 2u);
  EXPECT_EQ(pa->coins, 7);
  EXPECT_EQ(pa->slot.get(), a.FindChild("slot"));
  EXPECT_EQ(pa->slots[1].get(), a.FindChild("slot2"));
  EXPECT_EQ(pa->self.get(), pa);
  EXPECT_EQ(pa->hud.get(), &hud);
  EXPECT_EQ(a.FindChild("slot")->tag(), "collectionArea");
  // The slot's local x of 1 under a root placed at x = 10 without rotation gives 10 + 1 = 11.
  EXPECT_NEAR(a.FindChild("slot")->transform().position().x, 11.0f, 1e-5f);
  EXPECT_NE(b.GetComponent<Pile>()->slot.get(), pa->slot.get());
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(tmpl.activeInHierarchy());

  // Lookups skip templates.
  EXPECT_EQ(engine.FindObjectsOfType<Pile>().size(), 2u);
  // One tagged slot per copy. The template's own slot carries the tag too and would make it three.
  EXPECT_EQ(engine.FindGameObjectsWithTag("collectionArea").size(), 2u);
}

TEST(Singleton, CachedThenSearchedNeverCreated) {
  Engine engine;
  EXPECT_EQ(Manager::Instance(), nullptr) << "never creates one";

  GameObject& inactive = engine.CreateObject("inactive");
  inactive.SetActive(false);
  inactive.AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr) << "only active objects are searched";

  GameObject& first = engine.CreateObject("first");
  Manager& m1 = first.AddComponent<Manager>();
  Manager& m2 = engine.CreateObject("second").AddComponent<Manager>();
  // Two active managers exist by now and the one added first is the answer. The second does not
  // displace it.
  EXPECT_EQ(Manager::Instance(), &m1);

  // Cached: a later deactivation does not change the answer while it lives.
  first.SetActive(false);
  EXPECT_EQ(Manager::Instance(), &m1);

  engine.Destroy(first);
  // The step is needed because destruction waits for the end of the frame. After it the search
  // passes over the manager on the inactive object and arrives at m2.
  engine.Step(kFrame);
  EXPECT_EQ(Manager::Instance(), &m2) << "a destroyed one counts as absent";
}

// A miss is remembered, but never past the moment one could be found: whatever brings a manager
// into the scene, the next call finds it, within the same frame and without a step between.
TEST(Singleton, AMissIsForgottenAsSoonAsOneComesIn) {
  struct Case {
    const char* how;
    // Puts a Seeker into the scene and returns it. The caller compares it with Instance() straight
    // away, with no step in between.
    std::function<Seeker*(Engine&)> bring;
  } cases[] = {
      {"attached", [](Engine& e) { return &e.CreateObject("m").AddComponent<Seeker>(); }},
      {"its object switched on",
       [](Engine& e) {
         GameObject& o = e.CreateObject("m");
         o.SetActive(false);
         Seeker* s = &o.AddComponent<Seeker>();
         // Asking here records a new miss after the component was attached. Without it, the
         // attaching alone could have cleared the earlier miss, and the switch-on below would
         // prove nothing.
         EXPECT_EQ(Seeker::Instance(), nullptr);
         o.SetActive(true);
         return s;
       }},
      {"its parent switched on",
       [](Engine& e) {
         GameObject& root = e.CreateObject("root");
         root.SetActive(false);
         // The object's own active flag stays on and only its parent holds it back, so switching
         // the root on must clear the miss for components further down the tree.
         Seeker* s = &e.CreateObject("m", &root).AddComponent<Seeker>();
         EXPECT_EQ(Seeker::Instance(), nullptr);
         root.SetActive(true);
         return s;
       }},
      {"moved under an active parent",
       [](Engine& e) {
         GameObject& off = e.CreateObject("off");
         off.SetActive(false);
         GameObject& m = e.CreateObject("m", &off);
         Seeker* s = &m.AddComponent<Seeker>();
         EXPECT_EQ(Seeker::Instance(), nullptr);
         // Leaving the inactive parent for the top level makes the object active in the hierarchy
         // without a SetActive call, so re-parenting has to clear the miss too.
         m.SetParent(nullptr);
         return s;
       }},
      {"a scene built",
       [](Engine& e) {
         Seeker* s = nullptr;
         // The builder writes through a reference to the local s, so it must run inside LoadScene,
         // before this function returns.
         e.RegisterScene("With", [&s](Engine& en, Scene&) {
           s = &en.CreateObject("m").AddComponent<Seeker>();
         });
         e.LoadScene("With");
         return s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Engine engine;
    engine.Step(kFrame);
    ASSERT_EQ(Seeker::Instance(), nullptr);
    // The first call searches and finds nothing. The second covers the answer given from the
    // remembered miss, which is the state each case then has to undo.
    ASSERT_EQ(Seeker::Instance(), nullptr) << "asked again: still none";
    Seeker* brought = c.bring(engine);
    EXPECT_EQ(Seeker::Instance(), brought);
  }
  // A new engine forgets the last one's miss as well as its instance.
  {
    Engine first;
    EXPECT_EQ(Seeker::Instance(), nullptr);
  }
  Engine second;
  Seeker& s = second.CreateObject("m").AddComponent<Seeker>();
  EXPECT_EQ(Seeker::Instance(), &s);
}

// The follow-the-active rule: the live one is whichever is on and enabled now.
TEST(Singleton, FollowActiveMovesToWhicheverIsOnNow) {
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  b.SetActive(false);
  Live& la = a.AddComponent<Live>();
  Live& lb = b.AddComponent<Live>();
  EXPECT_EQ(Live::Instance(), &la);
  a.SetActive(false);
  // Unlike the default rule, where a deactivated Manager is still returned, this one gives null as
  // soon as its object is off, since b is still inactive as well.
  EXPECT_EQ(Live::Instance(), nullptr);
  b.SetActive(true);
  EXPECT_EQ(Live::Instance(), &lb);
  // The component's own switch counts as much as its object's: b stays active here, yet there is
  // no live instance until lb is enabled again.
  lb.SetEnabled(false);
  EXPECT_EQ(Live::Instance(), nullptr);
  lb.SetEnabled(true);
  EXPECT_EQ(Live::Instance(), &lb);
}

TEST(Transforms, LeftHandedYawAndParentChains) {
  Engine engine;
  GameObject& parent = engine.CreateObject("parent");
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  GameObject& child = engine.CreateObject("child", &parent);
  child.transform().SetLocalPosition({0, 0, 2});

  // A positive yaw turns clockwise seen from above: forward becomes +X.
  Vec3 f = parent.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5f);
  EXPECT_NEAR(f.z, 0, 1e-5f);
  // The parent's 90 degree yaw turns the child's local (0, 0, 2) into (2, 0, 0). Adding the
  // parent's position (1, 0, 0) gives (3, 0, 0).
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);

  // Euler angles come back as set (Z, then X, then Y).
  child.transform().SetLocalEulerAngles({30, 45, 10});
  Vec3 e = child.transform().localEulerAngles();
  // Three different angles make a swapped axis or a wrong order visible. The pitch of 30 keeps
  // clear of 90, where yaw and roll can no longer be told apart.
  EXPECT_NEAR(e.x, 30, 1e-3f);
  EXPECT_NEAR(e.y, 45, 1e-3f);
  EXPECT_NEAR(e.z, 10, 1e-3f);

  // Re-parenting keeps the world pose by default.
  child.SetParent(nullptr);
  // The child's local position was (0, 0, 2), so x would read 0 here if the local values had been
  // kept instead.
  EXPECT_NEAR(child.transform().position().x, 3, 1e-5f);

  GameObject& pivot = engine.CreateObject("pivot");
  pivot.transform().SetPosition({1, 0, 0});
  // A quarter turn clockwise seen from above takes (1, 0, 0) to (0, 0, -1). From there the LookAt
  // target (1, 0, -1) lies straight along +X.
  pivot.transform().RotateAround({0, 0, 0}, Vec3::Up(), 90);
  EXPECT_NEAR(pivot.transform().position().z, -1, 1e-5f);
  pivot.transform().LookAt({1, 0, -1});
  EXPECT_NEAR(pivot.transform().forward().x, 1, 1e-5f);
}

// A follower that read the poses at stamp S asks ChangedSince(S): true after a change to the
// object or to anything above it (values or parent), false for writes of the same value and for
// changes beside or below it.
TEST(Transforms, ChangeStampsSeeTheObjectAndItsAncestorsOnly) {
  struct Case {
    const char* name;
    void (*change)(GameObject& grand, GameObject& parent, GameObject& child, GameObject& other);
    // Expected answers of ChangedSince for the child and for its parent. They differ when the
    // change is made to the child itself or to its place in the tree.
    bool childChanged, parentChanged;
  };
  const Case cases[] = {
      {"OwnPosition", [](auto&, auto&, auto& c, auto&) { c.transform().SetLocalPosition({1, 2, 3}); },
       true, false},
      {"SameValuesAgain",
       [](auto&, auto& p, auto& c, auto&) {
         c.transform().SetLocalPosition(c.transform().localPosition());
         c.transform().SetLocalRotation(c.transform().localRotation());
         // The parent's value is written back too, because a new stamp on an ancestor would make
         // the child read as changed.
         p.transform().SetLocalScale(p.transform().localScale());
       },
       false, false},
      {"GrandparentTurned",
       [](auto& g, auto&, auto&, auto&) { g.transform().SetLocalEulerAngles({0, 30, 0}); }, true,
       true},
      {"ParentScaled", [](auto&, auto& p, auto&, auto&) { p.transform().SetLocalScale({2, 2, 2}); },
       true, true},
      {"WorldSetterOnParent",
       [](auto&, auto& p, auto&, auto&) { p.transform().SetPosition({0, 0, 9}); }, true, true},
      {"Sibling", [](auto&, auto&, auto&, auto& o) { o.transform().SetLocalPosition({4, 0, 0}); },
       false, false},
      {"ReparentedKeepingLocalValues",
       [](auto&, auto&, auto& c, auto& o) { c.SetParent(&o, false); }, true, false},
      {"NewChildBelow", [](auto&, auto&, auto& c, auto& o) { o.SetParent(&c); }, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Engine engine;
    GameObject& grand = engine.CreateObject("grand");
    GameObject& parent = engine.CreateObject("parent", &grand);
    GameObject& child = engine.CreateObject("child", &parent);
    // Hangs beside the parent under the same grandparent, so moving it touches neither chain being
    // checked.
    GameObject& other = engine.CreateObject("other", &grand);
    parent.transform().SetLocalPosition({0, 1, 0});
    child.transform().SetLocalPosition({0, 0, 2});
    other.transform().SetLocalPosition({3, 0, 0});
    // Taken after the whole setup, so the stamps of the creations and moves above do not count as
    // changes. The check below confirms this before the case is applied.
    const Transform::Stamp read = Transform::lastStamp();
    EXPECT_FALSE(child.transform().ChangedSince(read));
    k.change(grand, parent, child, other);
    EXPECT_EQ(child.transform().ChangedSince(read), k.childChanged);
    EXPECT_EQ(parent.transform().ChangedSince(read), k.parentChanged);
  }
}

TEST(Random, SeededRangesFollowTheGameConventions) {
  Random a(42), b(42);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(0, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "integer ranges exclude the upper bound";
    sawLow |= v == 0;
    float f = a.Range(8.0f, 10.0f);
    // The value is dropped, but the draw keeps b in step with a. Without it the next integer
    // comparison would set different places of the sequence against each other.
    b.Range(8.0f, 10.0f);
    ASSERT_GE(f, 8.0f);
    ASSERT_LE(f, 10.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty range, with both bounds equal, gives back the lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Copies, RemappingSurvivesCopyConstructorsThatGrowVectorsOrMakeTemporaries) {
  // A copy constructor of its own: Refs copied into a growing vector leave dead copies behind
  // at every regrowth, a temporary dies at once, and one is assigned rather than constructed.
  struct Rack : Component {
    std::vector<Ref<GameObject>> hooks;
    Ref<GameObject> first, assigned;
    Rack() = default;
    Rack(const Rack& o) : Component(o), first(o.first) {
      // There is no reserve on purpose: growing from empty forces the vector to move its Refs to
      // new storage several times while the copy is being made.
      for (const auto& h : o.hooks) hooks.push_back(h);
      Ref<GameObject> temporary = o.first;
      // This member was default-constructed before the body ran and gets its target by assignment,
      // so remapping must cover that way of filling a Ref as well.
      assigned = temporary;
    }
  };
  Engine engine;
  GameObject& tmpl = engine.CreateTemplate("Rack");
  Rack& rack = tmpl.AddComponent<Rack>();
  for (int i = 0; i < 9; ++i)
    rack.hooks.push_back(&engine.CreateObject("hook " + std::to_string(i), &tmpl));
  rack.first = rack.hooks.front();

  // Copies twice, so that records left over from the first remapping would show up as wrong
  // targets in the second.
  for (int copyNo = 0; copyNo < 2; ++copyNo) {
    GameObject& copy = engine.Instantiate(tmpl);
    Rack* r = copy.GetComponent<Rack>();
    ASSERT_EQ(r->hooks.size(), 9u);
    for (std::size_t i = 0; i < r->hooks.size(); ++i)
      EXPECT_EQ(r->hooks[i].get(), copy.child(i)) << i;
    EXPECT_EQ(r->first.get(), copy.child(0));
    EXPECT_EQ(r->assigned.get(), copy.child(0));
  }
  // Refs made after the copy are nobody's business.
  Ref<GameObject> later = rack.first;
  // Copying a Ref outside Instantiate keeps its target: this one still points at the template's
  // own first hook, not at one in a copy.
  EXPECT_EQ(later.get(), tmpl.child(0));
}

TEST(Lookups, ForEachObjectWalksASnapshotSoTheCallbackMayCreateObjects) {
  Engine engine;
  for (const char* name : {"a", "b", "c", "d"}) engine.CreateObject(name);
  std::vector<std::string> visited;
  // Each visit adds an object. If the walk saw those too, each new object would add another and
  // the walk would not end.
  engine.ForEachObject([&](GameObject& o) {
    visited.push_back(o.name());
    engine.CreateObject("made by " + o.name());
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_NE(engine.Find("made by d"), nullptr);
}

TEST(Transforms, FromToRotationTurnsOneDirectionOntoAnother) {
  const std::pair<Vec3, Vec3> cases[] = {
      {{0, -1, 0}, {0, -1, 0}},           // already there
      {{0, 1, 0}, {0, -1, 0}},            // opposite, about some axis across
      {{1, 0, 0}, {-1, 0, 0}},            // opposite along x
      {{0.3f, -0.9f, 0.2f}, {0, -1, 0}},  // a tilted arm to straight down
      {{0, 0, 2}, {3, 0, 0}},             // lengths do not matter
  };
  for (const auto& [from, to] : cases) {
    // Opposite directions have a zero cross product and so give no turning axis of their own. The
    // check looks at where the direction lands, leaving the choice of axis open.
    const Vec3 got = Quat::FromToRotation(from, to) * from.Normalized();
    const Vec3 want = to.Normalized();
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
  }
}
