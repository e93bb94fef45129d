/*
 * Plays an ad network on a clock that moves only in Tick. Load and Show on an advert hand over to
 * the network, which stamps due times; Tick, or a script through ResolveLoad, Earn and Close,
 * later turns them into state changes and events. The caller owns the adverts and the network
 * keeps plain pointers to them, so each side detaches from the other when destroyed. Handlers run
 * synchronously and may destroy or reload adverts, so state is set before an event fires.
 */
#include "engine/services/SimulatedAdNetwork.h"

#include <algorithm>

namespace engine {

namespace {
// Copies the handler first: an event may destroy the advert that holds it.
template <class Fn, class... Args>
void Fire(const Fn& handler, Args&&... args) {
  if (!handler) return;
  Fn copy = handler;
  copy(std::forward<Args>(args)...);
}

bool Rewards(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }
}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded-interstitial";
    case AdFormat::AppOpen:
      return "app-open";
  }
  return "unknown";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
  // Compares through AdFormatName, so both directions share one spelling; a new format has to join
  // this list as well as the switch, or its name parses to nothing.
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                     AdFormat::RewardedInterstitial, AdFormat::AppOpen})
    if (AdFormatName(f) == name) return f;
  return std::nullopt;
}

class SimulatedAdNetwork::SimAdvert final : public Advert {
 public:
  // A load goes from Idle through Loading to Loaded, and a show goes on to Showing and Used; a
  // failed load falls back to Idle. Only Loaded can be shown, so a used advert needs another Load.
  // Destroyed is final.
  enum class State { Idle, Loading, Loaded, Showing, Used, Destroyed };

  SimAdvert(SimulatedAdNetwork& network, AdFormat format, std::string unitId)
      : network_(&network), format_(format), unitId_(std::move(unitId)) {
    static long long serials = 0;
    serial_ = ++serials;
  }
  ~SimAdvert() override {
    if (network_) network_->Forget(*this);
  }

  AdFormat format() const override { return format_; }
  const std::string& unitId() const override { return unitId_; }
  void Load(const AdRequest&) override {
    if (state_ == State::Destroyed || !network_) return;
    network_->StartLoad(*this);
  }
  bool IsLoaded() const override { return state_ == State::Loaded; }
  void Show() override {
    if (!network_ || state_ == State::Destroyed) return;
    network_->StartShow(*this);
  }
  void Destroy() override {
    if (state_ == State::Destroyed) return;
    // An advert destroyed on screen takes its panel down without a closed event. It stays in
    // adverts_ until its destructor calls Forget.
    if (network_ && network_->showing_ == this) {
      network_->showing_ = nullptr;
      if (network_->presenter_) network_->presenter_->HideAdPanel();
    }
    state_ = State::Destroyed;
    if (network_) network_->Note(std::string(AdFormatName(format_)) + " destroy");
  }

  SimulatedAdNetwork* network_;
  AdFormat format_;
  std::string unitId_;
  State state_ = State::Idle;
  double loadDoneAt_ = 0;
  long long loadOrder_ = 0;
  long long serial_ = 0;
};

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Settings{}) {}
SimulatedAdNetwork::SimulatedAdNetwork(Settings settings) : settings_(settings) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  // Adverts can outlive the network; with a null network_ their Load and Show return early and
  // their destructor skips Forget.
  for (SimAdvert* ad : adverts_) ad->network_ = nullptr;
}

void SimulatedAdNetwork::Note(const std::string& line) const {
  if (listener) listener(line);
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
  Note("initialize");
  onInit_ = std::move(onComplete);
  initAt_ = now_ + settings_.initDelay;
}

std::unique_ptr<Advert> SimulatedAdNetwork::Create(AdFormat format, const std::string& unitId) {
  auto ad = std::make_unique<SimAdvert>(*this, format, unitId);
  adverts_.push_back(ad.get());
  return ad;
}

std::string SimulatedAdNetwork::TestUnitId(AdFormat format) const {
  return "sim-test/" + std::string(AdFormatName(format));
}

void SimulatedAdNetwork::SubscribeAppState(std::function<void(AppState)> listener) {
  appStateListeners_.push_back(std::move(listener));
}

void SimulatedAdNetwork::OpenAdInspector(std::function<void(std::optional<std::string>)> closed) {
  Note("inspector open");
  if (closed) closed(std::nullopt);
}

void SimulatedAdNetwork::SetAppState(AppState state) {
  Note(state == AppState::Foreground ? "app foreground" : "app background");
  // A copy, because a listener may subscribe another one, which could reallocate the vector during
  // the loop; the newcomer hears the next change.
  auto listeners = appStateListeners_;
  for (auto& l : listeners) l(state);
}

void SimulatedAdNetwork::Forget(SimAdvert& ad) {
  if (showing_ == &ad) {
    showing_ = nullptr;
    if (presenter_) presenter_->HideAdPanel();
  }
  std::erase(adverts_, &ad);
}

void SimulatedAdNetwork::StartLoad(SimAdvert& ad) {
  static long long order = 0;
  Note(std::string(AdFormatName(ad.format_)) + " load " + ad.unitId_);
  ad.state_ = SimAdvert::State::Loading;
  ad.loadDoneAt_ = now_ + settings_.loadDelay;
  ad.loadOrder_ = ++order;
}

void SimulatedAdNetwork::Finish(SimAdvert& ad, bool success) {
  std::string name(AdFormatName(ad.format_));
  if (success) {
    ad.state_ = SimAdvert::State::Loaded;
    Note(name + " loaded");
    Fire(ad.events.loaded);
  } else {
    ad.state_ = SimAdvert::State::Idle;
    Note(name + " failed-to-load");
    Fire(ad.events.failedToLoad, std::string("No fill"));
  }
}

void SimulatedAdNetwork::StartShow(SimAdvert& ad) {
  std::string name(AdFormatName(ad.format_));
  Note(name + " show");
  // A refused show leaves the advert's state alone, so one that was Loaded can still be shown
  // later.
  if (ad.state_ != SimAdvert::State::Loaded || showing_ || failNextShow_) {
    failNextShow_ = false;
    Note(name + " failed-to-show");
    Fire(ad.events.failedToShow, std::string(showing_ ? "Another ad is showing" : "Ad not ready"));
    return;
  }
  ad.state_ = SimAdvert::State::Showing;
  showing_ = &ad;
  earnedThisShow_ = false;
  closeAt_ = now_ + settings_.showSeconds;
  if (presenter_) presenter_->ShowAdPanel(ad.format_, ad.unitId_);
  // An event may destroy the advert; look it up again by its serial before the next one.
  const long long serial = ad.serial_;
  // Serials are not reused, whereas a new advert could get the address of a destroyed one and pass
  // a pointer comparison.
  auto alive = [&] {
    return std::any_of(adverts_.begin(), adverts_.end(),
                       [&](SimAdvert* a) { return a->serial_ == serial; });
  };
  Note(name + " opening");
  Fire(ad.events.opening);
  if (!alive()) return;
  Note(name + " impression");
  Fire(ad.events.impression);
  if (!alive()) return;
  Note(name + " paid");
  Fire(ad.events.paid, std::string("USD"), 1200LL);
}

bool SimulatedAdNetwork::ResolveLoad(AdFormat format, bool success) {
  // Of two pending loads with loadOrder_ 3 and 5, the one with 3 is answered, whatever their
  // places in adverts_.
  SimAdvert* oldest = nullptr;
  for (SimAdvert* ad : adverts_)
    if (ad->format_ == format && ad->state_ == SimAdvert::State::Loading &&
        (!oldest || ad->loadOrder_ < oldest->loadOrder_))
      oldest = ad;
  if (!oldest) return false;
  Finish(*oldest, success);
  return true;
}

bool SimulatedAdNetwork::Earn() {
  if (!showing_ || !Rewards(showing_->format_) || earnedThisShow_) return false;
  earnedThisShow_ = true;
  Note(std::string(AdFormatName(showing_->format_)) + " earned");
  Fire(showing_->events.earnedReward);
  return true;
}

bool SimulatedAdNetwork::Close() {
  if (!showing_) return false;
  SimAdvert* ad = showing_;
  // Cleared before the event, so a closed handler can show the next advert at once; StartShow
  // refuses while showing_ is set.
  showing_ = nullptr;
  ad->state_ = SimAdvert::State::Used;
  if (presenter_) presenter_->HideAdPanel();
  Note(std::string(AdFormatName(ad->format_)) + " closed");
  Fire(ad->events.closed);
  return true;
}

bool SimulatedAdNetwork::UserClose() {
  if (!showing_) return false;
  // For a show opened at 2 with the default 5 seconds, closeAt_ is 7: closing at 6 gives no
  // reward, closing at 7 earns it first.
  if (Rewards(showing_->format_) && now_ + 1e-9 >= closeAt_) Earn();
  return Close();
}

AdFormat SimulatedAdNetwork::showingFormat() const {
  return showing_ ? showing_->format_ : AdFormat::Banner;
}

void SimulatedAdNetwork::Tick(double seconds) {
  now_ += seconds;
  // The 1e-9 absorbs rounding: ten ticks of 0.1 sum to just under 1. A negative initAt_ means
  // nothing is pending. This comes before the automatic check, so start-up completes in manual
  // mode too.
  if (initAt_ >= 0 && now_ + 1e-9 >= initAt_) {
    initAt_ = -1;
    initialized_ = true;
    Note("initialized");
    auto done = std::move(onInit_);
    onInit_ = nullptr;
    if (done) done();
  }
  if (!settings_.automatic) return;
  // Loads that are due, oldest first; an event may create or destroy adverts.
  for (;;) {
    // Searched afresh after each event, since a handler may change adverts_. A handler that calls
    // Load again gets now_ + loadDelay, so with the default of 1 second it waits for a later tick.
    SimAdvert* due = nullptr;
    for (SimAdvert* ad : adverts_)
      if (ad->state_ == SimAdvert::State::Loading && now_ + 1e-9 >= ad->loadDoneAt_ &&
          (!due || ad->loadOrder_ < due->loadOrder_))
        due = ad;
    if (!due) break;
    Finish(*due, settings_.loadsSucceed);
  }
  if (showing_ && now_ + 1e-9 >= closeAt_) {
    if (Rewards(showing_->format_)) Earn();
    Close();
  }
}

}  // namespace engine
