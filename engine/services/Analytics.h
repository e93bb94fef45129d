// The analytics service: a dependency check that answers later, and named events. The local
// implementation appends one JSON line per event to a file in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/RotatingFile.h"

namespace engine {

class MainThreadQueue;

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void LogEvent(const std::string& name) = 0;
};

class LocalAnalytics final : public AnalyticsService {
 public:
  // `file` may be empty (events are only kept in memory and told to the listener). It is kept
  // near `rotateAt` bytes with one older copy ("<name>.1").
  LocalAnalytics(MainThreadQueue& queue, std::filesystem::path file,
                 std::uintmax_t rotateAt = RotatingFile::kDefaultLimit)
      : queue_(queue), file_(std::move(file)), rotateAt_(rotateAt) {}

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(const std::string& name) override;

  // What the next dependency check answers (tests make it fail).
  void SetDependencyStatus(DependencyStatus s) { status_ = s; }
  int checks() const { return checks_; }
  const std::vector<std::string>& events() const { return events_; }
  // Told of every logged event (the headless runner prints them).
  std::function<void(const std::string&)> listener;

 private:
  MainThreadQueue& queue_;
  std::filesystem::path file_;
  std::uintmax_t rotateAt_;
  RotatingFile out_;
  DependencyStatus status_ = DependencyStatus::Available;
  int checks_ = 0;
  std::vector<std::string> events_;
};

}  // namespace engine
