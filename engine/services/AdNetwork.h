// The ad network as the game sees it: initialisation, request configuration, one advert object
// per request with its events, app-state changes and the ad inspector. A simulated network lives
// beside it (SimulatedAdNetwork); a phone build would put the real SDK behind the same interface.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
std::string_view AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded", ...
std::optional<AdFormat> ParseAdFormat(std::string_view name);

enum class AppState { Background, Foreground };

struct AdRequestConfiguration {
  std::string childDirectedTreatment = "unspecified";
  std::vector<std::string> testDeviceIds;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

// Events of one advert; unset ones are ignored.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void(const std::string& message)> failedToShow;
  std::function<void()> impression;
  std::function<void(const std::string& currency, long long value)> paid;
  std::function<void()> earnedReward;
};

class Advert {
 public:
  virtual ~Advert() = default;
  virtual AdFormat format() const = 0;
  virtual const std::string& unitId() const = 0;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // After Destroy no event of this advert fires any more.
  virtual void Destroy() = 0;
  AdEvents events;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void SetIosAppPauseOnBackground(bool /*pause*/) {}
  virtual void SetRequestConfiguration(const AdRequestConfiguration& config) = 0;
  // The completion comes later, possibly off the main thread on a real SDK: callers defer it.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<Advert> Create(AdFormat format, const std::string& unitId) = 0;
  // The network's published test ad-unit id of a format.
  virtual std::string TestUnitId(AdFormat format) const = 0;
  virtual void SubscribeAppState(std::function<void(AppState)> listener) = 0;
  virtual void OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) = 0;
};

}  // namespace engine
