// A local ad network for desktop play, tests and the headless runner. Adverts load after a delay
// or fail, show as a full-screen panel with a close control (through an AdPresenter), and report
// opening, closed, earned-reward, failed-to-show, impression and paid events.
//
// Automatic mode answers by itself (loads succeed after `loadDelay`, a rewarded video pays out
// and the advert closes `showSeconds` after it opened); manual mode leaves every answer to the
// script: ResolveLoad, Earn, Close. Time is unscaled: adverts run while the game is paused.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"

namespace engine {

// Puts the advert panel on screen and takes it off; the game scene provides one.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void ShowAdPanel(AdFormat format, const std::string& unitId) = 0;
  virtual void HideAdPanel() = 0;
};

class SimulatedAdNetwork final : public AdNetwork {
 public:
  struct Settings {
    bool automatic = true;
    double initDelay = 0.5;
    double loadDelay = 1.0;
    double showSeconds = 5.0;
    bool loadsSucceed = true;
  };

  SimulatedAdNetwork();
  explicit SimulatedAdNetwork(Settings settings);
  ~SimulatedAdNetwork() override;

  // AdNetwork
  void SetRequestConfiguration(const AdRequestConfiguration& config) override { config_ = config; }
  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<Advert> Create(AdFormat format, const std::string& unitId) override;
  std::string TestUnitId(AdFormat format) const override;
  void SubscribeAppState(std::function<void(AppState)> listener) override;
  void OpenAdInspector(std::function<void(std::optional<std::string>)> closed) override;

  // Advances the network's own clock (unscaled seconds).
  void Tick(double seconds);

  // Script controls.
  Settings& settings() { return settings_; }
  const AdRequestConfiguration& requestConfiguration() const { return config_; }
  bool initialized() const { return initialized_; }
  // Answers the oldest pending load of the format; false when none is pending.
  bool ResolveLoad(AdFormat format, bool success);
  // The advert on screen pays out its reward (rewarded formats) / closes.
  bool Earn();
  bool Close();
  // The panel's close control: a rewarded advert watched to its end pays out first.
  bool UserClose();
  // A show that fails (the next Show of a loaded advert reports failed-to-show).
  void FailNextShow() { failNextShow_ = true; }
  void SetAppState(AppState state);
  bool showing() const { return showing_ != nullptr; }
  AdFormat showingFormat() const;
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
  // Every call and event, as "interstitial load", "rewarded earned", ... for logs and dumps.
  std::function<void(const std::string&)> listener;

  class SimAdvert;

 private:
  friend class SimAdvert;
  void Note(const std::string& line) const;
  void StartLoad(SimAdvert& ad);
  void StartShow(SimAdvert& ad);
  void Finish(SimAdvert& ad, bool success);
  void Forget(SimAdvert& ad);

  Settings settings_;
  AdRequestConfiguration config_;
  double now_ = 0;
  bool initialized_ = false;
  double initAt_ = -1;
  std::function<void()> onInit_;
  std::vector<std::function<void(AppState)>> appStateListeners_;
  std::vector<SimAdvert*> adverts_;
  SimAdvert* showing_ = nullptr;
  double closeAt_ = 0;
  bool earnedThisShow_ = false;
  bool failNextShow_ = false;
  AdPresenter* presenter_ = nullptr;
};

}  // namespace engine
