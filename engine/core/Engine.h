// The runtime the game runs on: registered scenes, the objects of the loaded scene and of the
// kept-alive set, the frame loop in the engine's fixed order, the clock, routines, the random
// source, the preferences store and the systems (physics, navigation, animation, tweens).
//
// Frame order: starts due; fixed steps (FixedUpdate, physics step with its trigger reports);
// starts due; Update; routines and delayed calls; navigation; animation; LateUpdate; tweens;
// destruction of what was destroyed during the frame; a requested scene load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/storage/SaveStatus.h"

namespace engine {

class Preferences;

struct EngineOptions {
  // Persistent data folder; empty keeps preferences in memory only (tests that do not care).
  std::filesystem::path dataFolder;
  std::uint64_t seed = 0x5EED;
  float fixedStep = Clock::kDefaultFixedStep;
  // Optional wall clock; the system clock when null. Not owned.
  WallClock* wallClock = nullptr;
};

using SceneBuilder = std::function<void(Engine&, Scene&)>;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game runs in (the scene access game code is allowed to use).
  static Engine* Current();

  // --- scenes ---
  // Build indices follow registration order.
  void RegisterScene(std::string name, SceneBuilder builder);
  // Loads at once outside a frame, at the end of the frame inside one. False if unknown.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  Scene* activeScene() const { return active_.get(); }
  int sceneCount() const { return static_cast<int>(registry_.size()); }
  // Keeps a root object and its children alive across scene loads. Called by a scene builder,
  // the object wakes with the rest of the scene once the builder is done.
  void DontDestroyOnLoad(GameObject& object);

  // --- objects ---
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& CreateTemplate(std::string name);
  // Copies the whole tree with its components, named after the original; references that
  // pointed inside the original point inside the copy. Local values are kept under `parent`.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  // Takes effect at the end of the frame (or after `delay` seconds of scaled time).
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component);

  // --- lookups (loaded scene and kept-alive objects; templates never) ---
  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindIncludingInactive(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Calls `fn` for every object (not templates) in creation order, over a list taken first:
  // objects the callback creates are not visited, and it may create as many as it likes.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  // Moves on whenever a lookup by type could find more than before: a component attached or
  // switched on, an object switched on, a scene built, an engine made. A search that found
  // nothing stays true until it moves, so the singleton accessor remembers its misses by it.
  static std::uint64_t lookupEpoch() { return lookupEpoch_; }

  // --- the frame ---
  void Step(double unscaledSeconds);
  // Runs OnApplicationQuit everywhere and marks the app as quitting.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  // The app went to the background (true) or came back (false): OnApplicationPause everywhere,
  // once per change; going away also flushes the preferences store to the disk. The front end
  // stops stepping while paused: frame time does not move in the background.
  void PauseApp(bool paused);
  bool appPaused() const { return appPaused_; }
  bool inFrame() const { return inFrame_; }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  Preferences& prefs() { return *prefs_; }
  // Whether progress reaches the disk (the preferences file and the game's files).
  SaveStatus& saveStatus() { return saveStatus_; }
  const SaveStatus& saveStatus() const { return saveStatus_; }
  const WallClock& wallClock() const { return *wallClock_; }
  const std::filesystem::path& dataFolder() const { return options_.dataFolder; }

  // The system of type S, made on first use. S needs `static constexpr SystemPhase kPhase`
  // and a constructor taking Engine&.
  template <class S>
  S& GetSystem();
  template <class S>
  S* FindSystem() const;

  // Lifecycle plumbing used by GameObject and Component.
  void OnActiveChanged(GameObject& root);
  void OnEnabledChanged(Component& component);
  void OnAttached(Component& component);

 private:
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct SystemEntry {
    SystemPhase phase;
    std::unique_ptr<EngineSystem> system;
  };

  void DoLoadScene(int index);
  void UnloadActiveScene();
  void SyncComponent(Component& c, bool shouldBeActive);
  void SyncObject(GameObject& object);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void MarkActiveAndEnabled(Component& c);
  void RunStarts();
  void RunTick(unsigned tick);
  void RunSystems(SystemPhase phase, float dt);
  void FlushDestroyed();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ForgetComponent(Component& component);
  void CompactLists();
  GameObject& CloneTree(const GameObject& original, GameObject* parent, CloneContext& ctx,
                        std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
  Scene& SceneFor(GameObject* parent);
  bool loading() const { return loadingDepth_ > 0; }
  template <class Fn>
  void ForEachLive(Fn&& fn) const;
  // Every awoken, live component on an object active in the scene, held weakly: a callback may
  // destroy others.
  std::vector<Ref<Component>> AwokenActiveComponents() const;

  EngineOptions options_;
  Clock clock_;
  Random random_;
  RoutineScheduler routines_;
  SaveStatus saveStatus_;
  std::unique_ptr<Preferences> prefs_;
  SystemWallClock systemWallClock_;
  const WallClock* wallClock_;

  std::vector<SceneEntry> registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;  // objects kept alive across loads
  std::optional<int> pendingLoad_;

  // Objects created while a scene builds, in creation order, whichever scene they end up in.
  // Not Refs: a template copied by the builder would remap those that point into the template.
  struct MadeWhileLoading {
    GameObject* object;
    std::weak_ptr<const int> life;
  };
  std::vector<MadeWhileLoading> madeWhileLoading_;
  // Active and enabled but not started yet (may hold repeats and ones disabled again since).
  std::vector<Component*> starting_;
  std::vector<Component*> startBatch_;  // the pass being run
  std::uint64_t attachCount_ = 0;
  std::vector<Component*> updating_, fixedUpdating_, lateUpdating_;
  std::vector<GameObject*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  bool listsDirty_ = false;

  std::vector<SystemEntry> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

  struct DelayedDestroy {
    Ref<GameObject> object;
    double dueAt;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  GameObject& InstantiateImpl(const GameObject& original, GameObject* parent, const Vec3* position,
                              const Quat* rotation);

  static inline std::uint64_t lookupEpoch_ = 0;
  int loadingDepth_ = 0;
  bool cloning_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool appPaused_ = false;
  Engine* previous_ = nullptr;
};

template <class Fn>
void Engine::ForEachLive(Fn&& fn) const {
  for (const Scene* s : {active_.get(), kept_.get()}) {
    if (!s) continue;
    for (const auto& o : s->objects())
      if (!o->dead_ && !o->isPartOfTemplate()) {
        if (fn(*o)) return;
      }
  }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachLive([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return false;
    found = o.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachLive([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return false;
    for (auto* c : o.GetComponents<T>()) out.push_back(c);
    return false;
  });
  return out;
}

template <class S>
S& Engine::GetSystem() {
  if (auto* s = FindSystem<S>()) return *s;
  auto owned = std::make_unique<S>(*this);
  S& ref = *owned;
  systemsByType_[std::type_index(typeid(S))] = owned.get();
  systems_.push_back({S::kPhase, std::move(owned)});
  return ref;
}

template <class S>
S* Engine::FindSystem() const {
  auto it = systemsByType_.find(std::type_index(typeid(S)));
  return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
}

// Free-standing lookups for game code.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* e = Engine::Current();
  return e ? e->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace engine
