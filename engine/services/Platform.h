// Small platform services behind interfaces, each with a local implementation: reachability,
// haptics, review, social start-up, installed-app query. The desktop front end may replace them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class PlatformKind { Desktop, Android, IOS };

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual bool IsReachable() const = 0;
};

// Reachability that tests and the runner switch off and on.
class SwitchableReachability final : public NetworkReachability {
 public:
  bool IsReachable() const override { return online_; }
  void SetOnline(bool online) { online_ = online; }

 private:
  bool online_ = true;
};

enum class HapticType { Success, Warning, LightImpact, MediumImpact };

class HapticsService {
 public:
  virtual ~HapticsService() = default;
  virtual void Trigger(HapticType type) = 0;
};

// Counts what it was asked for; real rumble lives in the desktop front end.
class RecordingHaptics final : public HapticsService {
 public:
  void Trigger(HapticType type) override { played.push_back(type); }
  std::vector<HapticType> played;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // Answers with an error text, or nothing and the flow can be launched.
  virtual void RequestReviewFlow(std::function<void(std::optional<std::string> error)> done) = 0;
  virtual void LaunchReviewFlow() = 0;
  int launches = 0;
};

// Off a phone there is no review dialog: requests succeed and launching shows nothing.
class LocalReview final : public ReviewService {
 public:
  void RequestReviewFlow(std::function<void(std::optional<std::string>)> done) override {
    done(std::nullopt);
  }
  void LaunchReviewFlow() override { ++launches; }
};

class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::function<void()> onInitComplete,
                          std::function<void(bool)> onGameHidden) = 0;
  virtual void ActivateApp() = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

class InstalledApps {
 public:
  virtual ~InstalledApps() = default;
  virtual bool IsInstalled(const std::string& packageName) const = 0;
};

class NoInstalledApps final : public InstalledApps {
 public:
  bool IsInstalled(const std::string&) const override { return false; }
};

}  // namespace engine
