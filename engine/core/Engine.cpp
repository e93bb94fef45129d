/*
 * Runs scenes, objects and component callbacks in a fixed frame order. Activation goes mainly
 * through SyncComponent, which compares the state a component should have with its flags and calls
 * Awake, OnEnable or OnDisable for the difference; starting_ then hands it to RunStarts, and ticks
 * skip it until it has started. While a scene builds or a tree is copied, these callbacks wait
 * until references are in place. Destroy just queues: FlushDestroyed later runs the last
 * callbacks, marks things dead, drops them from the tick lists and frees them last, so the raw
 * pointers used during a frame's passes stay valid.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine* Engine::Current() { return g_current; }

// Members initialise in declaration order, so options_ must stay declared ahead of random_ and
// wallClock_, which read it.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      routines_(clock_),
      prefs_(std::make_unique<Preferences>(&saveStatus_)),
      wallClock_(options_.wallClock ? options_.wallClock : &systemWallClock_) {
  // Must be positive: BeginFrame keeps subtracting this amount until less than one step remains.
  clock_.SetFixedDeltaTime(options_.fixedStep);
  // The open store's lock says this process owns the folder: only then are the temp files a
  // crash left behind ours to clear (another instance may be mid-write otherwise).
  if (!options_.dataFolder.empty() &&
      prefs_->Open(options_.dataFolder / Preferences::kDefaultFileName))
    RemoveStaleTempFiles(options_.dataFolder);
  // Objects made before any scene is loaded live in an unnamed scene.
  active_ = std::make_unique<Scene>(*this, "", -1);
  active_->loaded_ = true;
  kept_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  kept_->loaded_ = true;
  // Engines nest: if B is made while A is current, Current() gives B, and B's destructor puts A
  // back.
  previous_ = g_current;
  g_current = this;
  ++lookupEpoch_;
}

// Objects go first, while routines, systems and preferences still exist for their OnDisable and
// OnDestroy. The preferences close last, so the store is still there for what those callbacks
// write.
Engine::~Engine() {
  UnloadActiveScene();
  for (auto* root : kept_->rootObjects()) Destroy(*root);
  FlushDestroyed();
  routines_.Clear();
  systemsByType_.clear();
  systems_.clear();
  active_.reset();
  kept_.reset();
  if (prefs_) prefs_->Close();
  if (g_current == this) g_current = previous_;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  registry_.push_back({std::move(name), std::move(builder)});
}

bool Engine::LoadScene(std::string_view name) {
  // If two scenes share a name, the one registered first is loaded.
  for (std::size_t i = 0; i < registry_.size(); ++i)
    if (registry_[i].name == name) return LoadScene(static_cast<int>(i));
  Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
  return false;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // Callbacks of the current scene may be on the call stack during a frame, so unloading waits for
  // the end of Step. A later request in the same frame replaces an earlier one, and true then
  // means accepted, not yet loaded.
  if (inFrame_)
    pendingLoad_ = buildIndex;
  else
    DoLoadScene(buildIndex);
  return true;
}

void Engine::DoLoadScene(int index) {
  pendingLoad_.reset();
  UnloadActiveScene();
  active_ = std::make_unique<Scene>(*this, registry_[index].name, index);
  Scene& scene = *active_;
  // While the depth is above zero, CreateObject records new objects and OnAttached registers
  // components without waking them.
  ++loadingDepth_;
  registry_[index].builder(*this, scene);
  --loadingDepth_;
  ++lookupEpoch_;
  scene.loaded_ = true;
  // Systems hear of the scene before its objects wake. Indexing lets OnSceneLoaded make further
  // systems, which may reallocate the vector; those are reached by this loop too.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnSceneLoaded(scene);
  // Awake and OnEnable for everything the builder made, in creation order, now that every
  // reference between the scene's objects is in place: in the new scene, kept alive by the
  // builder or made under a kept object. Each is checked for life first: an Awake may move its
  // object to the kept-alive set or destroy it; objects made meanwhile wake at creation.
  std::vector<MadeWhileLoading> built = std::move(madeWhileLoading_);
  madeWhileLoading_.clear();
  for (const auto& made : built)
    if (!made.life.expired()) SyncObject(*made.object);
  // Kept objects the builder switched on or off (or whose components it enabled or disabled)
  // catch up too: activation changes wait while a scene builds.
  std::vector<Ref<GameObject>> kept;
  // The list is taken first because a callback may add to the kept set during the walk. Objects
  // whose flags already match their state get no callback from SyncObject.
  kept.reserve(kept_->objects_.size());
  for (const auto& o : kept_->objects_) kept.emplace_back(o.get());
  for (auto& o : kept)
    if (o) SyncObject(*o);
}

void Engine::UnloadActiveScene() {
  if (!active_) return;
  // Systems are told while the scene's objects still exist. Destroy ignores an object that is
  // already queued, so one met by both loops below is handled once.
  for (auto& entry : systems_) entry.system->OnSceneUnloading(*active_);
  for (auto* root : active_->rootObjects()) Destroy(*root);
  for (const auto& o : active_->objects_)
    if (o->isTemplate()) Destroy(*o);
  FlushDestroyed();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.parent()) {
    Log::Error("DontDestroyOnLoad: '" + object.name() + "' is not a root object");
    return;
  }
  if (object.scene_ == kept_.get()) return;
  // The subtree is listed before anything moves. Just the ownership changes hands, the objects
  // stay at their addresses, so parent, child and component pointers remain valid.
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  Scene& from = *object.scene_;
  for (GameObject* o : subtree) {
    auto owned = from.Take(*o);
    o->scene_ = kept_.get();
    kept_->objects_.push_back(std::move(owned));
  }
}

// ---------------------------------------------------------------- objects

Scene& Engine::SceneFor(GameObject* parent) { return parent ? *parent->scene_ : *active_; }

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  // A child joins its parent's scene, so one made under a kept object outlives scene loads too; a
  // root goes to the active scene.
  GameObject& o = SceneFor(parent).Add(std::move(name));
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  if (loading()) madeWhileLoading_.push_back({&o, o.LifeToken()});
  return o;
}

GameObject& Engine::CreateTemplate(std::string name) {
  GameObject& o = CreateObject(std::move(name));
  o.template_ = true;
  return o;
}

// Fields are written directly, activeSelf_ included, so no activation callback fires here. The
// template flag is not carried over. The pairs come out parent before child, which is also the
// order in which components are attached later.
GameObject& Engine::CloneTree(const GameObject& original, GameObject* parent, CloneContext& ctx,
                              std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  GameObject& copy = CreateObject(original.name_, parent);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.SetLocalPosition(original.transform_.localPosition());
  copy.transform_.SetLocalRotation(original.transform_.localRotation());
  copy.transform_.SetLocalScale(original.transform_.localScale());
  ctx.Map(&original, &copy);
  pairs.emplace_back(&original, &copy);
  for (const GameObject* ch : original.children_) CloneTree(*ch, &copy, ctx, pairs);
  return copy;
}

GameObject& Engine::InstantiateImpl(const GameObject& original, GameObject* parent,
                                    const Vec3* position, const Quat* rotation) {
  GameObject* root = nullptr;
  // With this set, OnAttached registers the copies without waking them. The whole object tree is
  // made before any component is copied, and Remap runs once ctx knows every pair, so no Awake
  // sees a reference that still points into the original.
  cloning_ = true;
  {
    CloneContext ctx;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    root = &CloneTree(original, parent, ctx, pairs);
    for (auto [from, to] : pairs) {
      for (const auto& c : from->components_) {
        if (!c->cloner_) {
          Log::Error("Instantiate: a component of '" + from->name_ + "' cannot be copied");
          continue;
        }
        std::unique_ptr<Component> copy = c->cloner_(*c);
        ctx.Map(c.get(), copy.get());
        to->Attach(std::move(copy), c->ticks_);
      }
    }
    ctx.Remap();
  }
  cloning_ = false;
  if (position) root->transform_.SetPosition(*position);
  if (rotation) root->transform_.SetRotation(*rotation);
  // cloning_ has to be off by now, or OnActiveChanged would return early. Placement comes before
  // this so that Awake finds the object where it belongs. During a scene build DoLoadScene does
  // the waking instead.
  if (!loading() && root->activeInHierarchy()) OnActiveChanged(*root);
  return *root;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject& Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

void Engine::Destroy(GameObject& object, float delay) {
  if (object.dead_ || object.destroyQueued_) return;
  // A delayed request leaves destroyQueued_ unset, so the object can still be destroyed sooner;
  // the Ref is then empty and Step drops the entry.
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(&object), clock_.time() + delay});
    return;
  }
  object.destroyQueued_ = true;
  doomedObjects_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.dead_ || component.destroyQueued_) return;
  component.destroyQueued_ = true;
  doomedComponents_.push_back(&component);
}

// ---------------------------------------------------------------- lookups

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  // Over a snapshot: the callback may create objects (not visited) or load a scene.
  std::vector<Ref<GameObject>> snapshot;
  ForEachLive([&](GameObject& o) {
    snapshot.emplace_back(&o);
    return false;
  });
  for (const auto& o : snapshot)
    if (o && !o->dead_) fn(*o);
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachLive([&](GameObject& o) {
    if (o.name() == name && o.activeInHierarchy()) found = &o;
    // Returning true ends the walk. The active scene is searched before the kept objects, so its
    // match wins when both hold the name.
    return found != nullptr;
  });
  return found;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachLive([&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachLive([&](GameObject& o) {
    if (o.CompareTag(tag) && o.activeInHierarchy()) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachLive([&](GameObject& o) {
    if (o.CompareTag(tag) && o.activeInHierarchy()) out.push_back(&o);
    return false;
  });
  return out;
}

// ---------------------------------------------------------------- lifecycle

void Engine::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  // The list grows while it is read, hence the index. For A with children B and C, and D under B,
  // it becomes A, B, C, D.
  for (std::size_t i = out.size() - 1; i < out.size(); ++i)
    for (GameObject* ch : out[i]->children_) out.push_back(ch);
  // Breadth order above; callbacks go parent before child, which this keeps.
}

void Engine::SyncComponent(Component& c, bool shouldBeActive) {
  if (c.dead_) return;
  if (shouldBeActive) {
    if (!c.awoken_) {
      // Set before the call: if Awake switches its object off and on again, the nested sync must
      // not run Awake a second time. A disabled component gets its Awake as well, since enabled_
      // is not asked here.
      c.awoken_ = true;
      c.Awake();
      // Awake may have switched the object off, in which case OnEnable waits for the next
      // activation.
      if (!c.gameObject_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.activeAndEnabled_) {
      MarkActiveAndEnabled(c);
      c.OnEnable();
    } else if (!c.enabled_ && c.activeAndEnabled_) {
      // Disabled while a scene was building, when OnEnabledChanged waits.
      c.activeAndEnabled_ = false;
      c.OnDisable();
    }
  } else {
    if (c.activeAndEnabled_) {
      c.activeAndEnabled_ = false;
      c.OnDisable();
    }
    // Deactivating the object ends routines but leaves delayed calls pending. Disabling a
    // component does not come through this branch, so its routines carry on.
    if (c.routineCount_ > 0) routines_.StopAll(c);
  }
}

void Engine::SyncObject(GameObject& object) {
  if (object.dead_ || object.isPartOfTemplate()) return;
  // Index loop: a callback may add components to this object; they sync themselves.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    // Asked again for each component, because the callback of the one before may have switched the
    // object on or off.
    bool active = object.activeInHierarchy();
    SyncComponent(*object.components_[i], active);
  }
}

void Engine::OnActiveChanged(GameObject& root) {
  ++lookupEpoch_;
  if (loading() || cloning_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* o : subtree) SyncObject(*o);
}

void Engine::OnEnabledChanged(Component& c) {
  ++lookupEpoch_;
  // A component that has not woken needs nothing now: SyncComponent reads enabled_ when its object
  // first becomes active.
  if (loading() || cloning_ || c.dead_ || !c.awoken_) return;
  bool active = c.gameObject_->activeInHierarchy();
  if (c.enabled_ && active && !c.activeAndEnabled_) {
    MarkActiveAndEnabled(c);
    c.OnEnable();
  } else if (!c.enabled_ && c.activeAndEnabled_) {
    c.activeAndEnabled_ = false;
    c.OnDisable();
  }
}

void Engine::MarkActiveAndEnabled(Component& c) {
  c.activeAndEnabled_ = true;
  // Toggling before the first Start can queue a component twice; RunStarts passes over the repeat.
  if (!c.started_) starting_.push_back(&c);
}

void Engine::OnAttached(Component& c) {
  ++lookupEpoch_;
  c.attachOrder_ = ++attachCount_;
  // Inactive components are listed too, and RunTick skips them by their flags, so switching one on
  // or off never edits these lists.
  if (c.ticks_ & kTickUpdate) updating_.push_back(&c);
  if (c.ticks_ & kTickFixed) fixedUpdating_.push_back(&c);
  if (c.ticks_ & kTickLate) lateUpdating_.push_back(&c);
  if (!loading() && !cloning_ && c.gameObject_->activeInHierarchy()) SyncComponent(c, true);
}

// ---------------------------------------------------------------- the frame

// Only components that became active and enabled since the last pass are looked at (pooled
// visitors and unbuilt sites wait unstarted without costing a frame anything). They start in the
// order they were attached; one enabled by another's Start joins this pass, one attached during
// the pass waits for the next.
void Engine::RunStarts() {
  // Say this is 10. If a Start enables component 4, it starts in the next round; if it attaches
  // component 11, that one goes back to starting_. A round that starts nothing leaves ran false,
  // which ends the loop instead of cycling number 11 forever.
  const std::uint64_t attachedBefore = attachCount_;
  bool ran = true;
  while (ran && !starting_.empty()) {
    ran = false;
    // Start callbacks append to starting_, so the batch being walked must be a separate vector.
    startBatch_.swap(starting_);
    std::stable_sort(startBatch_.begin(), startBatch_.end(),
                     [](const Component* a, const Component* b) {
                       return a->attachOrder_ < b->attachOrder_;
                     });
    for (Component* c : startBatch_) {
      if (c->dead_ || c->started_ || !c->activeAndEnabled_) continue;
      if (c->attachOrder_ > attachedBefore) {
        starting_.push_back(c);
        continue;
      }
      // Set before the call, so a repeat of the same component later in the batch is skipped.
      c->started_ = true;
      ran = true;
      c->Start();
    }
    startBatch_.clear();
  }
}

void Engine::RunTick(unsigned tick) {
  auto& list =
      tick == kTickUpdate ? updating_ : (tick == kTickFixed ? fixedUpdating_ : lateUpdating_);
  // Components added during the pass are appended and tick from the next pass on.
  const std::size_t count = list.size();
  // An index survives the list growing during a callback. Entries are not removed mid-pass,
  // because CompactLists runs from FlushDestroyed, after the ticks.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c->activeAndEnabled_ || !c->started_) continue;
    switch (tick) {
      case kTickUpdate:
        c->Update();
        break;
      case kTickFixed:
        c->FixedUpdate();
        break;
      default:
        c->LateUpdate();
        break;
    }
  }
}

void Engine::RunSystems(SystemPhase phase, float dt) {
  // Within a phase, systems step in the order they were first requested.
  for (std::size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].phase == phase) systems_[i].system->Step(dt);
}

void Engine::Step(double unscaledSeconds) {
  inFrame_ = true;
  // With a fixed step of 0.02 s, a frame of 0.05 s at time scale 1 gives two steps and carries
  // 0.01 s over. At time scale 0 no time is added.
  int fixedSteps = clock_.BeginFrame(unscaledSeconds);
  RunStarts();
  for (int s = 0; s < fixedSteps; ++s) {
    clock_.BeginFixedStep();
    RunTick(kTickFixed);
    RunSystems(SystemPhase::Physics, clock_.fixedDeltaTime());
    clock_.EndFixedStep();
  }
  // Components enabled during the fixed steps get their Start before their first Update.
  RunStarts();
  RunTick(kTickUpdate);
  routines_.RunDue();
  if (!delayedDestroys_.empty()) {
    const double now = clock_.time();
    // Entries still waiting move to the front; due ones and those whose object is gone go to the
    // back and are taken out. The tolerance absorbs rounding: something due at 12.0 fires at
    // 11.9999995. Destroy then queues the object for this frame's flush, so it still gets
    // LateUpdate if active.
    auto due = std::partition(
        delayedDestroys_.begin(), delayedDestroys_.end(),
        [&](const DelayedDestroy& d) { return d.object && now + kTimeEpsilon < d.dueAt; });
    std::vector<DelayedDestroy> fire(std::make_move_iterator(due),
                                     std::make_move_iterator(delayedDestroys_.end()));
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (auto& d : fire)
      if (d.object) Destroy(*d.object);
  }
  RunSystems(SystemPhase::Navigation, clock_.deltaTime());
  RunSystems(SystemPhase::Animation, clock_.deltaTime());
  RunTick(kTickLate);
  RunSystems(SystemPhase::Tweens, clock_.deltaTime());
  // inFrame_ is still set, so a scene load requested by OnDisable or OnDestroy is deferred to the
  // line below rather than run inside the flush.
  FlushDestroyed();
  inFrame_ = false;
  if (pendingLoad_) DoLoadScene(*pendingLoad_);
}

std::vector<Ref<Component>> Engine::AwokenActiveComponents() const {
  std::vector<Component*> all;
  ForEachLive([&](GameObject& o) {
    // enabled_ is not checked, so disabled components hear of quitting and pausing too.
    if (o.activeInHierarchy())
      for (auto& c : o.components_)
        if (c->awoken_ && !c->dead_) all.push_back(c.get());
    return false;
  });
  return std::vector<Ref<Component>>(all.begin(), all.end());
}

void Engine::Quit() {
  for (auto& r : AwokenActiveComponents())
    if (r) r->OnApplicationQuit();
  // Set after the callbacks, so on a first Quit quitRequested() still reads false inside
  // OnApplicationQuit.
  quitRequested_ = true;
}

void Engine::PauseApp(bool paused) {
  // A repeated report of the same state is ignored. The callbacks run before the flush so that
  // what they write to the preferences is included.
  if (paused == appPaused_) return;
  appPaused_ = paused;
  for (auto& r : AwokenActiveComponents())
    if (r) r->OnApplicationPause(paused);
  // A phone may end the app from here on without a word: what was written must be on the disk.
  if (paused) prefs_->Flush();
}

// ---------------------------------------------------------------- destruction

void Engine::DestroyComponentNow(Component& c) {
  if (c.dead_) return;
  if (c.activeAndEnabled_) {
    c.activeAndEnabled_ = false;
    c.OnDisable();
  }
  // A component that never woke gets no OnDestroy. Routines and delayed calls are ended after it,
  // which also covers those OnDestroy itself adds. Memory is not freed here.
  if (c.awoken_) c.OnDestroy();
  if (c.routineCount_ > 0) routines_.StopAll(c);
  if (c.pendingCalls_ > 0) routines_.CancelCalls(c);
  c.dead_ = true;
  c.EndLife();
}

void Engine::DestroyNow(GameObject& object) {
  if (object.dead_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole subtree is disabled before the first OnDestroy runs, and objects are marked dead
  // after the last one. Setting destroyQueued_ on children makes later Destroy calls on them do
  // nothing.
  for (GameObject* o : subtree) {
    o->destroyQueued_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.activeAndEnabled_) {
        c.activeAndEnabled_ = false;
        c.OnDisable();
      }
    }
  }
  for (GameObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(*o->components_[i]);
  for (GameObject* o : subtree) {
    o->dead_ = true;
    o->EndLife();
  }
}

void Engine::FlushDestroyed() {
  if (doomedObjects_.empty() && doomedComponents_.empty()) return;
  std::vector<GameObject*> deadObjects;
  std::vector<Component*> deadComponents;
  // Callbacks may destroy more; keep going until nothing is left.
  while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
    // The queues are emptied into locals because callbacks may append to them; those additions are
    // handled in the next round.
    auto comps = std::move(doomedComponents_);
    doomedComponents_.clear();
    auto objs = std::move(doomedObjects_);
    doomedObjects_.clear();
    for (Component* c : comps)
      if (!c->dead_) {
        DestroyComponentNow(*c);
        deadComponents.push_back(c);
      }
    for (GameObject* o : objs)
      if (!o->dead_) {
        DestroyNow(*o);
        deadObjects.push_back(o);
      }
  }
  // Must precede the freeing below, since it reads dead_ through the raw pointers in the lists.
  CompactLists();
  // Free: lone components first, then whole objects with their children.
  for (Component* c : deadComponents) {
    GameObject* owner = c->gameObject_;
    // Components of a dead object are freed along with it, so just those with a living owner are
    // erased singly.
    if (owner->dead_) continue;
    std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
  }
  std::vector<Scene*> touched;
  for (GameObject* o : deadObjects) {
    // A surviving parent must drop its pointer to the child; a dead parent is going away itself.
    if (o->parent_ && !o->parent_->dead_) {
      auto& siblings = o->parent_->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
    }
    if (std::find(touched.begin(), touched.end(), o->scene_) == touched.end())
      touched.push_back(o->scene_);
  }
  for (Scene* s : touched) s->RemoveDead();
}

// startBatch_ needs no pass here, because RunStarts leaves it empty.
void Engine::CompactLists() {
  auto dead = [](Component* c) { return c == nullptr || c->dead_; };
  std::erase_if(starting_, dead);
  std::erase_if(updating_, dead);
  std::erase_if(fixedUpdating_, dead);
  std::erase_if(lateUpdating_, dead);
}

}  // namespace engine
