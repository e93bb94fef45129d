// Tween timing is our own, in double seconds, so a tween lands on its end value exactly at its
// duration; tweeny only supplies the easing curves (see Ease.cpp).
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Frame times are floats: sixty 1/60 s frames may sum a hair under one second.
constexpr double kTimeEpsilon = 1e-5;

// Exact at both ends, whatever the rounding of (b - a).
template <class T>
T Mix(T a, T b, float e) {
  // Without this, a large start could swallow the end value: from 1e8 to 1 in floats, b - a rounds
  // to -1e8 and the sum gives 0 instead of 1.
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}

// The binary search needs the list in ascending id order, which Add and Compact keep. A dead entry
// counts as not found, so handles stop reaching it before it is erased.
template <class List>
auto FindIn(List& list, std::uint64_t id) -> decltype(list.data()) {
  auto it = std::lower_bound(list.begin(), list.end(), id,
                             [](const auto& s, std::uint64_t key) { return s.id < key; });
  return it != list.end() && it->id == id && !it->dead ? &*it : nullptr;
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(&engine) {}

TweenSystem::~TweenSystem() = default;

// ---------------------------------------------------------------- making tweens

TweenHandle TweenSystem::Add(State s, GameObject* owner, float seconds) {
  // Ids rise and are not reused, so push_back keeps the list sorted and an old handle cannot reach
  // a newer tween. Counting starts at 1, which leaves 0 for empty handles.
  s.id = nextId_++;
  s.owned = owner != nullptr;
  s.owner = Ref<GameObject>(owner);
  if (!owner) s.homeScene = engine_->activeScene();
  s.bornFrame = engine_->clock().frameCount();
  // A zero, negative or non-finite duration becomes 0. Such a tween reaches its end value on its
  // first step after the delay and completes there, unless it loops for ever.
  s.duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  (stepping_ ? pending_ : tweens_).push_back(std::move(s));
  // `s` has been moved from by now, so the id is worked back from the counter.
  return TweenHandle(this, life_, nextId_ - 1);
}

TweenHandle TweenSystem::Move(GameObject& target, Vec3 to, float seconds) {
  State s;
  s.kind = Kind::Move;
  s.to = to;
  return Add(std::move(s), &target, seconds);
}

TweenHandle TweenSystem::MoveLocal(GameObject& target, Vec3 to, float seconds) {
  State s;
  s.kind = Kind::MoveLocal;
  s.to = to;
  return Add(std::move(s), &target, seconds);
}

TweenHandle TweenSystem::Scale(GameObject& target, Vec3 to, float seconds) {
  State s;
  s.kind = Kind::Scale;
  s.to = to;
  return Add(std::move(s), &target, seconds);
}

TweenHandle TweenSystem::RotateAround(GameObject& target, Vec3 axis, float degrees, float seconds) {
  State s;
  s.kind = Kind::Rotate;
  // Compares the squared length, so axes shorter than about 1e-6 count as zero. The tween is still
  // made, with 0 degrees about a valid axis, so its handle works and OnComplete still comes after
  // the usual time.
  if (axis.SqrLength() < 1e-12f) {
    Log::Error("Tween RotateAround on '" + target.name() + "': zero axis, it will not turn");
    degrees = 0;
    axis = Vec3::Up();
  }
  s.axis = axis.Normalized();
  s.degrees = degrees;
  return Add(std::move(s), &target, seconds);
}

TweenHandle TweenSystem::Alpha(GameObject& owner, std::function<float()> get,
                               std::function<void(float)> set, float to, float seconds) {
  State s;
  s.kind = Kind::Alpha;
  s.get = std::move(get);
  s.setFloat = std::move(set);
  s.to.x = to;
  return Add(std::move(s), &owner, seconds);
}

TweenHandle TweenSystem::Value(GameObject* owner, float from, float to, float seconds,
                               std::function<void(float)> onUpdate) {
  State s;
  s.kind = Kind::Float;
  s.from.x = from;
  s.to.x = to;
  s.setFloat = std::move(onUpdate);
  return Add(std::move(s), owner, seconds);
}

TweenHandle TweenSystem::Value(GameObject* owner, Vec3 from, Vec3 to, float seconds,
                               std::function<void(Vec3)> onUpdate) {
  State s;
  s.kind = Kind::Vector;
  s.from = from;
  s.to = to;
  s.setVec3 = std::move(onUpdate);
  return Add(std::move(s), owner, seconds);
}

// ---------------------------------------------------------------- queries and cancelling

TweenSystem::State* TweenSystem::Find(std::uint64_t id) {
  // An id is in at most one of the lists. The pointer must not be kept, since the next Add or
  // Compact can move the entries.
  if (State* s = FindIn(pending_, id)) return s;
  return FindIn(tweens_, id);
}

const TweenSystem::State* TweenSystem::Find(std::uint64_t id) const {
  return const_cast<TweenSystem*>(this)->Find(id);
}

void TweenSystem::CancelAll(const GameObject& owner) {
  for (auto* list : {&tweens_, &pending_})
    for (State& s : *list)
      if (s.owned && s.owner.get() == &owner) s.dead = true;
}

bool TweenSystem::IsTweening(const GameObject& owner) const {
  for (const auto* list : {&tweens_, &pending_})
    for (const State& s : *list)
      if (!s.dead && s.owned && s.owner.get() == &owner) return true;
  return false;
}

std::size_t TweenSystem::runningCount() const {
  std::size_t n = 0;
  for (const auto* list : {&tweens_, &pending_})
    for (const State& s : *list) n += s.dead ? 0 : 1;
  return n;
}

void TweenSystem::OnSceneUnloading(Scene& scene) {
  for (auto* list : {&tweens_, &pending_})
    for (State& s : *list) {
      // An owned tween whose owner is already gone is dropped whichever scene is unloading. An
      // unowned one goes by the scene recorded in Add.
      if (s.owned ? (!s.owner || &s.owner->scene() == &scene) : s.homeScene == &scene)
        s.dead = true;
    }
  // During a pass Step is iterating over tweens_, so erasing must wait until its loop has ended.
  if (!stepping_) Compact();
}

// Pending tweens have higher ids than those in tweens_, so appending them after the erase keeps
// the order that FindIn needs. It must not run while Step is looping.
void TweenSystem::Compact() {
  std::erase_if(tweens_, [](const State& s) { return s.dead; });
  for (State& s : pending_)
    if (!s.dead) tweens_.push_back(std::move(s));
  pending_.clear();
}

// ---------------------------------------------------------------- the pass

void TweenSystem::Step(float dt) {
  const std::uint64_t frame = engine_->clock().frameCount();
  const float unscaledDt = engine_->clock().unscaledDeltaTime();
  bool anyDead = false;
  // From here until the loop ends, Add puts new tweens into pending_, so tweens_ cannot reallocate
  // under the reference `s`.
  stepping_ = true;
  // Callbacks only append to pending_, so references into tweens_ hold for the whole pass.
  for (State& s : tweens_) {
    if (s.dead) {
      anyDead = true;
      continue;
    }
    // Leaves out tweens made in this same frame: one made in frame 10 is first advanced in frame
    // 11, so it does not use up time that passed before it existed.
    if (s.bornFrame >= frame) continue;
    if (s.owned && !s.owner) {
      s.dead = anyDead = true;  // owner destroyed: dropped without completion
      continue;
    }
    Advance(s, s.ignoreTimeScale ? unscaledDt : dt);
    anyDead |= s.dead;
  }
  stepping_ = false;
  if (anyDead || !pending_.empty()) Compact();
}

void TweenSystem::CaptureStart(State& s) {
  // Null for unowned tweens, which is fine because only the Value overloads accept a null owner,
  // and their kinds do not touch the transform. For owned ones, Step has just checked that the
  // owner lives.
  Transform* t = s.owned ? &s.owner->transform() : nullptr;
  switch (s.kind) {
    case Kind::Move:
      s.from = t->position();
      break;
    case Kind::MoveLocal:
      s.from = t->localPosition();
      break;
    case Kind::Scale:
      s.from = t->localScale();
      break;
    case Kind::Rotate:
      s.startRotation = t->rotation();
      break;
    case Kind::Alpha:
      s.from.x = s.get ? s.get() : 0.0f;
      break;
    case Kind::Float:
    case Kind::Vector:
      break;
  }
}

// Writes the value for eased progress `e`; returns what OnUpdate is told.
float TweenSystem::Apply(State& s, float e) {
  Transform* t = s.owned ? &s.owner->transform() : nullptr;
  switch (s.kind) {
    case Kind::Move:
      // Back and elastic curves give `e` outside [0, 1], and Mix then goes past the ends: from 0
      // to 10 at 1.1 gives 11.
      t->SetPosition(Mix(s.from, s.to, e));
      break;
    case Kind::MoveLocal:
      t->SetLocalPosition(Mix(s.from, s.to, e));
      break;
    case Kind::Scale:
      t->SetLocalScale(Mix(s.from, s.to, e));
      break;
    case Kind::Rotate:
      // Built from the start rotation each time, so rounding errors do not add up over frames.
      // Scaling the angle keeps whole turns: 720 degrees spins twice. The turn stands on the left
      // so that it is about the world axis.
      t->SetRotation(Quat::AngleAxis(s.degrees * e, s.axis) * s.startRotation);
      break;
    case Kind::Float:
    case Kind::Alpha: {
      float v = Mix(s.from.x, s.to.x, e);
      if (s.setFloat) s.setFloat(v);
      return v;
    }
    case Kind::Vector:
      if (s.setVec3) s.setVec3(Mix(s.from, s.to, e));
      break;
  }
  return e;
}

void TweenSystem::Advance(State& s, float dt) {
  s.elapsed += dt;
  if (!s.started) {
    // Time beyond the delay is not lost: with a 0.5 s delay and 0.52 s elapsed, the tween starts
    // 0.02 s into its first play.
    if (s.elapsed + kTimeEpsilon < s.delay) return;
    s.started = true;
    CaptureStart(s);
  }
  const double t = std::max(0.0, s.elapsed - s.delay);
  const std::int64_t plays = s.loops < 0 ? -1 : std::max(1, s.loops);
  const double d = s.duration;
  const bool done = plays > 0 && t + kTimeEpsilon >= plays * d;
  std::int64_t play = 0;
  double fraction = 1;
  if (done) {
    // The last play ends at fraction 1. For PingPong with 2 loops that is play 1, which runs
    // backwards, so progress is 0 and the tween finishes exactly on its start value.
    play = plays - 1;
  } else if (d > 0) {
    // With d = 0.5 and t = 0.7, play is 1 and fraction 0.4; PingPong runs odd plays backwards, so
    // progress becomes 0.6.
    play = static_cast<std::int64_t>(std::floor(t / d));
    fraction = (t - static_cast<double>(play) * d) / d;
  }
  const bool backwards = s.loopType == LoopType::PingPong && (play & 1) != 0;
  const float progress = static_cast<float>(backwards ? 1.0 - fraction : fraction);

  const float reported = Apply(s, Evaluate(s.ease, progress));
  if (s.dead) return;  // cancelled by its own value callback
  if (s.onUpdate) {
    // Moved out while it runs: the callback may replace it through its handle.
    auto fn = std::move(s.onUpdate);
    s.onUpdate = nullptr;
    fn(reported);
    // Puts the callback back unless it installed a replacement for itself while running.
    if (!s.onUpdate) s.onUpdate = std::move(fn);
    if (s.dead) return;
  }
  if (!done) return;
  // Marked dead before the callback runs, so inside it the tween's own handle is already inactive
  // and completion cannot come twice.
  s.dead = true;
  if (s.onComplete) {
    auto fn = std::move(s.onComplete);
    s.onComplete = nullptr;
    fn();
  }
}

}  // namespace engine
