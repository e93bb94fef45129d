/*
 * Keeps suspended coroutines and delayed calls in two lists and runs those whose time, frame or
 * condition has come. Start and RunDue pass a task to Resume, which publishes the scheduler and
 * the task while the coroutine runs, so that the awaiters can record in it what to wait for next.
 * Finish frees the coroutine frame of an ended or stopped task, but its entry stays in tasks_
 * until the end of RunDue. Whatever is suspended or scheduled becomes ready only at a later frame
 * count.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
thread_local RoutineScheduler* g_running = nullptr;
// Waits due within this margin count as due: frame times are sums of 1/60 s in doubles.
constexpr double kTimeEpsilon = 1e-6;

RoutineScheduler& Running() {
  if (!g_running) {
    std::fputs("fatal: a routine suspended outside the routine scheduler\n", stderr);
    std::terminate();
  }
  return *g_running;
}
}  // namespace

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) const {
  Running().SuspendForTime(h, seconds);
}
void NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) const {
  Running().SuspendForFrame(h);
}
void UntilAwaiter::await_suspend(std::coroutine_handle<> h) {
  Running().SuspendUntil(h, std::move(predicate));
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler* RoutineScheduler::Current() { return g_running; }

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped; }));
}

std::uint64_t RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Warning("a routine could not start: '" + owner.gameObject().name() + "' is inactive");
    return 0;
  }
  auto task = std::make_unique<Task>();
  Task& t = *task;
  t.id = nextId_++;
  t.owner = &owner;
  t.root = std::move(routine);
  t.leaf = t.root.handle();
  tasks_.push_back(std::move(task));
  // Counted before Resume, because a routine that ends without suspending is finished in there,
  // which lowers the count again.
  ++owner.routineCount_;
  std::uint64_t id = t.id;
  Resume(t);
  return id;
}

void RoutineScheduler::Resume(Task& t) {
  // Resumes can nest: a running routine that calls Start comes through here again, so the outer
  // scheduler and task are put back afterwards.
  RoutineScheduler* outerScheduler = g_running;
  Task* outerTask = current_;
  g_running = this;
  current_ = &t;
  t.running = true;
  t.kind = WaitKind::None;
  t.predicate = nullptr;
  // The leaf is the innermost suspended coroutine. When it ends, its final awaiter jumps to the
  // routine awaiting it, so this call returns only at the next suspension or at the end of the
  // root.
  t.leaf.resume();
  t.running = false;
  current_ = outerTask;
  g_running = outerScheduler;
  if (t.stopped || t.root.done()) Finish(t);
}

void RoutineScheduler::Finish(Task& t) {
  if (!t.root.valid() && t.owner == nullptr) return;
  // Marked and detached before the frame is destroyed: destructors of the routine's locals may
  // call Stop or StopAll, which then pass over this task.
  t.stopped = true;
  t.predicate = nullptr;
  Component* owner = std::exchange(t.owner, nullptr);
  if (owner) --owner->routineCount_;
  // Destroying the root frame also destroys any routine it was awaiting.
  t.root.Reset();
  needsCompact_ = true;
}

void RoutineScheduler::Stop(std::uint64_t id) {
  if (id == 0) return;
  for (auto& t : tasks_) {
    if (t->id != id || t->stopped) continue;
    // A frame must not be destroyed while its code is on the call stack, so Resume does it once
    // control is back.
    if (t->running)
      t->stopped = true;  // finished when it next suspends
    else
      Finish(*t);
    return;
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& t : tasks_) {
    if (t->owner != &owner || t->stopped) continue;
    if (t->running)
      t->stopped = true;
    else
      Finish(*t);
  }
}

void RoutineScheduler::Schedule(Component& owner, std::function<void()> call, double seconds) {
  calls_.push_back({&owner, clock_.time() + seconds, clock_.frameCount() + 1, std::move(call)});
  ++owner.pendingCalls_;
}

void RoutineScheduler::CancelCalls(const Component& owner) {
  // Entries are only marked, since a delayed call may cancel others while RunDue is walking calls_
  // by index.
  for (auto& c : calls_) {
    if (c.owner != &owner || c.cancelled) continue;
    c.cancelled = true;
    --c.owner->pendingCalls_;
  }
}

void RoutineScheduler::SuspendForTime(std::coroutine_handle<> leaf, double seconds) {
  current_->leaf = leaf;
  current_->kind = WaitKind::Time;
  current_->resumeAt = clock_.time() + seconds;
  // Even a wait of 0 seconds made at frame count 10 is not ready before 11.
  current_->readyFrame = clock_.frameCount() + 1;
}

void RoutineScheduler::SuspendForFrame(std::coroutine_handle<> leaf) {
  current_->leaf = leaf;
  current_->kind = WaitKind::Frame;
  current_->readyFrame = clock_.frameCount() + 1;
}

void RoutineScheduler::SuspendUntil(std::coroutine_handle<> leaf, std::function<bool()> predicate) {
  current_->leaf = leaf;
  current_->kind = WaitKind::Predicate;
  current_->predicate = std::move(predicate);
  current_->readyFrame = clock_.frameCount() + 1;
}

void RoutineScheduler::RunDue() {
  inPass_ = true;
  const std::uint64_t frame = clock_.frameCount();
  const double now = clock_.time();

  // Routines started during this pass are appended and wait for the next frame anyway.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Task& t = *tasks_[i];
    if (t.stopped || t.running || t.readyFrame > frame) continue;
    bool due = false;
    switch (t.kind) {
      case WaitKind::Time:
        // With resumeAt at 1.0, a clock at 0.9999999 is already due instead of costing one more
        // frame.
        due = now + kTimeEpsilon >= t.resumeAt;
        break;
      case WaitKind::Frame:
        due = true;
        break;
      case WaitKind::Predicate:
        due = !t.predicate || t.predicate();
        break;
      case WaitKind::None:
        break;
    }
    if (due && !t.stopped) Resume(t);
  }

  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    if (calls_[i].cancelled || calls_[i].readyFrame > frame || now + kTimeEpsilon < calls_[i].dueAt)
      continue;
    // Marked and uncounted before it runs, so a CancelCalls from inside the call does not lower
    // the owner's count a second time.
    calls_[i].cancelled = true;
    --calls_[i].owner->pendingCalls_;
    auto fn = std::move(calls_[i].call);
    fn();  // may schedule more calls, which can move calls_
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
      calls_.end());

  inPass_ = false;
  Compact();
}

// Tasks are removed here alone, after the pass, so the indexes in RunDue and the references held
// by Resume stay valid.
void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const auto& t) { return t->stopped && !t->running; }),
               tasks_.end());
}

void RoutineScheduler::Clear() {
  for (auto& t : tasks_) {
    t->owner = nullptr;
    t->root.Reset();
  }
  tasks_.clear();
  calls_.clear();
}

}  // namespace engine
