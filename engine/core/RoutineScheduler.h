// Runs the timed routines and delayed calls of every component, once per frame after Update.
// Cost: one check per suspended routine per frame; a resume is a coroutine jump.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class Clock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` on `owner` up to its first suspension; returns its id (0 if it already ended).
  std::uint64_t Start(Component& owner, Routine routine);
  void Stop(std::uint64_t id);
  void StopAll(const Component& owner);

  void Schedule(Component& owner, std::function<void()> call, double seconds);
  void CancelCalls(const Component& owner);

  // The routine pass: resumes what is due, then runs the delayed calls that are due.
  void RunDue();
  void Clear();

  // Routines not yet ended or stopped.
  std::size_t runningCount() const;

  // Used by the suspension points of the routine being run.
  static RoutineScheduler* Current();
  void SuspendForTime(std::coroutine_handle<> leaf, double seconds);
  void SuspendForFrame(std::coroutine_handle<> leaf);
  void SuspendUntil(std::coroutine_handle<> leaf, std::function<bool()> predicate);

 private:
  enum class WaitKind : std::uint8_t { None, Time, Frame, Predicate };
  struct Task {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    bool running = false;
    bool stopped = false;
    std::uint64_t readyFrame = 0;
    double resumeAt = 0;
    std::function<bool()> predicate;
  };
  struct Call {
    Component* owner;
    double dueAt;
    std::uint64_t readyFrame;
    std::function<void()> call;
    bool cancelled = false;
  };

  void Resume(Task& task);
  void Finish(Task& task);
  void Compact();

  const Clock& clock_;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
  Task* current_ = nullptr;
  bool inPass_ = false;
  bool needsCompact_ = false;
};

}  // namespace engine
