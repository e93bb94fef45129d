#include "app/headless/SimSession.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/headless/SimAvatar.h"
#include "app/headless/SimStateHash.h"
#include "app/headless/SimValues.h"
#include "engine/core/Engine.h"
#include "engine/input/InputAxes.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistry.h"
#include "game/GameHost.h"
#include "game/ads/HouseAdServerData.h"
#include "game/building/BuildingStateDump.h"
#include "game/core/CoreStateDump.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameEvents.h"
#include "game/core/LevelStateDump.h"
#include "game/core/StateDump.h"
#include "game/energy/EnergyStateDump.h"
#include "game/player/ActiveAvatar.h"
#include "game/player/PlayerStateDump.h"
#include "game/rewards/RewardStateDump.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeStateDump.h"

namespace fairground::sim {

SimSession::SimSession(const SimOptions& options, std::filesystem::path dataFolder,
                       std::ostream& out)
    : options_(options), dataFolder_(std::move(dataFolder)), out_(out) {
  logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
    if (level != engine::LogLevel::Error) return;
    Emit({{"event", "log"}, {"level", "error"}, {"message", std::string(message)}});
  });
  try {
    Start();
  } catch (...) {  // a missing or broken asset: the sink must not outlive this session
    engine::Log::RemoveSink(logSink_);
    throw;
  }
}

SimSession::~SimSession() {
  Stop();
  engine::Log::RemoveSink(logSink_);
}

void SimSession::Emit(nlohmann::json line) {
  line["t"] = engine_ ? RoundForDump(engine_->clock().time()) : 0.0;
  // Keys, files and texts may hold bytes that are not UTF-8: they come out as U+FFFD.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void SimSession::Start() {
  GameHostOptions o;
  o.dataFolder = dataFolder_;
  o.seed = options_.seed;
  o.wallClock = &wallClock_;
  o.assets = assets_;  // a restart reads no asset again
  o.assetSource = options_.assets;
  o.houseAdsUrl = options_.houseAds;
  host_ = std::make_unique<GameHost>(std::move(o));
  assets_ = host_->assets();
  engine_ = &host_->engine();

  auto& services = engine_->GetSystem<engine::PlatformServices>();
  if (auto* reach = services.switchableReachability()) reach->SetOnline(online_);
  if (auto* ads = services.simulatedAds()) {
    ads->settings().automatic = automaticAds_;
    ads->listener = [this](const std::string& what) { Emit({{"event", "ad"}, {"what", what}}); };
  }
  if (auto* analytics = services.localAnalytics())
    analytics->listener = [this](const std::string& name) {
      Emit({{"event", "analytics"}, {"name", name}});
    };

  engine_->GetSystem<GameEvents>().listener = [this](const nlohmann::json& e) { Emit(e); };

  if (options_.uiEvents)
    engine_->GetSystem<engine::UiRegistry>().AddTextListener([this](const engine::Text& t) {
      Emit({{"event", "ui"}, {"object", t.gameObject().name()}, {"text", t.text()}});
    });

  sceneLoaded_ = host_->LoadScene(options_.scene);
}

void SimSession::Stop() {
  if (!host_) return;
  host_->Quit();
  // Counted after the quit: the last writes happen on the way out.
  if (engine_->saveStatus().failedThisRun()) saveFailed_ = true;
  host_.reset();
  engine_ = nullptr;
}

void SimSession::WaitForHouseAds() {
  // Answers come in wall time, frames in game time: wait for the worker, then give the answer
  // its frames (it may ask for a picture next), a few rounds at most.
  auto& web = engine_->GetSystem<engine::PlatformServices>().web();
  const float limit = web.settings().totalTimeoutSeconds + 1;
  RunFrames(1);  // a scene just loaded asks for its catalogue on its first frame
  for (int round = 0; round < 8 && web.pending() > 0 && !quit_; ++round) {
    web.WaitIdle(limit);
    RunFrames(3);
  }
}

void SimSession::StepFrame() {
  engine_->Step(options_.frameSeconds);
  // The wall clock moves with the game so that quit times and expiries follow the run.
  wallClock_.Advance(options_.frameSeconds);
  if (options_.hashEvery > 0 && engine_->clock().frameCount() % options_.hashEvery == 0) Hash();
  if (observer_) observer_();
}

nlohmann::json SimSession::State(const std::string& label) { return host_->DumpState(label); }

namespace {
template <class Part>
bool Is(const StateDumpPart& part) {
  return dynamic_cast<const Part*>(&part) != nullptr;
}
}  // namespace

nlohmann::json SimSession::PlayState(Look look) {
  return host_->DumpState("play", [look](const StateDumpPart& part) {
    // The fuel and upgrade menu and each establishment's fuel come from the energy part, which
    // fills in the establishments the building part lists.
    const bool balance = Is<CoreStateDump>(part);
    const bool buildings = Is<BuildingStateDump>(part);
    const bool energy = Is<EnergyStateDump>(part);
    switch (look) {
      case Look::Menu:
        return balance || energy;
      case Look::Establishments:
        return buildings || energy;
      case Look::Sites:
        return balance || buildings;
      case Look::Rewards:
        return Is<RewardStateDump>(part);
      case Look::Play:
        break;
    }
    return balance || buildings || energy || Is<LevelStateDump>(part) ||
           Is<PlayerStateDump>(part) || Is<TreeStateDump>(part) || Is<RewardStateDump>(part);
  });
}

void SimSession::Hash() {
  Emit({{"event", "hash"}, {"frame", engine_->clock().frameCount()}, {"hash", StateHash(State())}});
}

double SimSession::gameSeconds() const { return engine_ ? engine_->clock().time() : 0; }

bool SimSession::WalkTo(const std::string& name) {
  engine::GameObject* target = FindNamed(*engine_, name);
  return target && Walk(StandPoint(*target), kWalkLimitSeconds, kArriveMetres);
}

bool SimSession::CanReach(const std::string& name, float reach) {
  engine::GameObject* target = FindNamed(*engine_, name);
  engine::GameObject* avatar = ActiveAvatar();
  if (!target || !avatar) return false;
  const engine::Vec3 to = target->CompareTag("tree") ? target->transform().position()
                                                      : StandPoint(*target);
  const engine::NavPath path =
      engine_->GetSystem<engine::NavMeshSystem>().FindPath(avatar->transform().position(), to);
  if (path.status == engine::NavPathStatus::Invalid || path.empty()) return false;
  const engine::Vec3 end = path.corners.back();
  return std::hypot(end.x - to.x, end.z - to.z) <= reach;
}

std::vector<engine::Vec3> SimSession::PayStands(const std::string& name) {
  engine::GameObject* site = FindNamed(*engine_, name);
  engine::GameObject* avatar = ActiveAvatar();
  if (!site || !avatar) return {};
  auto& nav = engine_->GetSystem<engine::NavMeshSystem>();
  auto flat = [](engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  // A way's end this near the point asked for stands on it; the pay point itself may give way
  // to a mesh point up to the first ring round it.
  constexpr float kOnTheSpot = 0.3f, kNearThePayPoint = 0.75f;
  std::vector<engine::Vec3> stands;
  const std::vector<engine::Vec3> candidates = SitePayStands(*site);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const engine::NavPath path = nav.FindPath(avatar->transform().position(), candidates[i]);
    if (path.status == engine::NavPathStatus::Invalid || path.empty()) continue;
    const engine::Vec3 end = path.corners.back();
    if (flat(end, candidates[i]) > (i == 0 ? kNearThePayPoint : kOnTheSpot)) continue;
    const bool known = std::any_of(stands.begin(), stands.end(),
                                   [&](engine::Vec3 s) { return flat(s, end) < kOnTheSpot; });
    if (!known) stands.push_back(end);
  }
  return stands;
}

bool SimSession::WalkToPoint(engine::Vec3 where) {
  return Walk(where, kWalkLimitSeconds, kArriveMetres);
}

int SimSession::CutTree(const std::string& name) { return Cut(name); }

bool SimSession::Press(const std::string& name) {
  engine::GameObject* button = FindNamed(*engine_, name);
  bool pressed = button && engine::PointerRouter::ClickButton(*button);
  Emit({{"event", "press"}, {"name", name}, {"pressed", pressed}});
  return pressed;
}

void SimSession::RunFor(double seconds) {
  auto frames = static_cast<std::int64_t>(std::ceil(seconds / options_.frameSeconds - 1e-9));
  RunFrames(frames);
}

void SimSession::RunFrames(std::int64_t frames) {
  if (host_->inBackground()) {
    // The frame loop stands still in the background; only the wall clock moves on.
    wallClock_.Advance(static_cast<double>(frames) * options_.frameSeconds);
    return;
  }
  for (std::int64_t i = 0; i < frames && !quit_; ++i) {
    StepFrame();
    if (engine_->quitRequested()) quit_ = true;
  }
}

void SimSession::Dump(const std::string& label) { Emit(host_->DumpState(label)); }

void SimSession::Restart(double awaySeconds) {
  Stop();
  // The app stays closed this long: quit times read that much older at the next start.
  wallClock_.Advance(awaySeconds);
  Start();
}

void SimSession::Quit() { quit_ = true; }

void SimSession::Finish() {
  if (engine_) Dump("final");
  Stop();
}

void SimSession::Refuse(const ScriptLine& l, const std::string& reason) {
  Emit({{"event", "script"}, {"line", l.number}, {"ignored", l.action}, {"reason", reason}});
}

bool SimSession::Walk(engine::Vec3 where, double limitSeconds, float arrive) {
  auto& input = engine_->GetSystem<engine::InputAxes>();
  auto& nav = engine_->GetSystem<engine::NavMeshSystem>();
  const double until = engine_->clock().time() + limitSeconds;
  auto here = [&] {
    engine::GameObject* a = ActiveAvatar();
    return a ? a->transform().position() : where;
  };
  auto flat = [](engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };

  // The way round fences, trees and the park's edges, leg by leg; straight at the target where
  // there is no mesh to plan on. Planned again from where the avatar stands when it makes no
  // headway (it swung wide at a corner and caught an edge).
  std::vector<engine::Vec3> legs;
  std::size_t next = 0;
  engine::NavPathStatus status = engine::NavPathStatus::Invalid;
  auto plan = [&] {
    const engine::NavPath path = nav.FindPath(here(), where);
    status = path.status;
    legs.assign(path.corners.begin() + (path.empty() ? 0 : 1), path.corners.end());
    if (legs.empty()) legs = {where};
    next = 0;
  };
  plan();

  double checkAt = engine_->clock().time() + kStuckCheckSeconds;
  float lastDistance = flat(here(), legs[next]);
  double sidestepUntil = 0;
  float side = 1;
  bool arrived = false;
  while (!quit_ && engine_->clock().time() < until) {
    const engine::Vec3 p = here();
    if (flat(p, where) <= arrive) {
      arrived = true;
      break;
    }
    while (next + 1 < legs.size() && flat(p, legs[next]) < kCornerReach) ++next;
    // The end of the way is as near as the mesh lets anyone stand.
    if (next + 1 == legs.size() && flat(p, legs[next]) < kCornerReach &&
        status != engine::NavPathStatus::Invalid)
      break;
    auto axes = SteerTowards(legs[next], 0);
    if (!axes) break;  // no avatar
    const double now = engine_->clock().time();
    if (now >= checkAt) {
      const float d = flat(p, legs[next]);
      if (lastDistance - d < kStuckHeadway) {
        plan();
        sidestepUntil = now + kSidestepSeconds;
        side = -side;
      }
      lastDistance = flat(p, legs[next]);
      checkAt = now + kStuckCheckSeconds;
    }
    if (now < sidestepUntil) axes = engine::Vec2{axes->y * side, -axes->x * side};
    input.SetAxes(*axes);
    RunFrames(1);
  }
  input.SetAxes({});
  Emit({{"event", "walk"}, {"arrived", arrived}, {"distance", RoundForDump(flat(here(), where))}});
  return arrived;
}

int SimSession::Cut(const std::string& treeName) {
  TreeClass* tree = nullptr;
  int startParts = 0;
  if (!treeName.empty()) {
    engine::GameObject* o = FindNamed(*engine_, treeName);
    tree = o ? o->GetComponent<TreeClass>() : nullptr;
    if (!tree) {
      Emit({{"event", "cut"}, {"tree", treeName}, {"partsCut", 0}, {"reason", "no such tree"}});
      return 0;
    }
    startParts = tree->partsRemaining;
    // Walk up to the trunk; the avatar starts swinging as soon as it stands at the tree.
    Walk(tree->transform().position(), kCutWalkLimitSeconds, kCutStandOff);
  } else {
    // The tree the avatar stands at: the nearest standing one within reach.
    engine::GameObject* avatar = ActiveAvatar();
    float best = kCutReach;
    for (TreeClass* t : engine_->FindObjectsOfType<TreeClass>()) {
      float d = avatar ? engine::Distance(t->transform().position(), avatar->transform().position())
                       : 1e9f;
      if (t->IsStanding() && d < best) best = d, tree = t;
    }
    if (!tree) {
      Emit({{"event", "cut"}, {"partsCut", 0}, {"reason", "no tree within reach"}});
      return 0;
    }
    startParts = tree->partsRemaining;
  }
  // Swing until the tree is felled, giving up after a while without a cut.
  engine::Ref<TreeClass> ref(tree);
  int parts = tree->partsRemaining;
  double lastCut = engine_->clock().time();
  // The stick stays pushed at the trunk, as a player's thumb would: it keeps the avatar
  // facing the tree between swings.
  auto& input = engine_->GetSystem<engine::InputAxes>();
  while (!quit_ && ref && ref->partsRemaining > 0 &&
         engine_->clock().time() - lastCut < kCutLimitSeconds) {
    input.SetAxes(SteerTowards(ref->transform().position(), 0).value_or(engine::Vec2{}));
    RunFrames(1);
    if (ref && ref->partsRemaining < parts) {
      parts = ref->partsRemaining;
      lastCut = engine_->clock().time();
    }
  }
  input.SetAxes({});
  const int cut = startParts - (ref ? ref->partsRemaining : 0);
  Emit({{"event", "cut"},
        {"tree", ref ? ref->gameObject().name() : treeName},
        {"partsCut", cut},
        {"partsRemaining", ref ? ref->partsRemaining : 0}});
  return cut;
}

bool SimSession::Run(const Script& script) {
  for (const ScriptLine& line : script) {
    if (quit_) break;
    Apply(line);
  }
  return !quit_;
}

void SimSession::Apply(const ScriptLine& l) {
  const auto& a = l.args;
  auto& services = engine_->GetSystem<engine::PlatformServices>();
  // Nobody's hands are on the park while the app is away, and no frame would move them.
  if (host_->inBackground() && (l.action == "walk" || l.action == "cut" || l.action == "press"))
    return Refuse(l, "the app is in the background");
  if (l.action == "wait") {
    RunFor(*ParseSeconds(a[0]));
  } else if (l.action == "frames") {
    RunFrames(*ParseCount(a[0]));
  } else if (l.action == "set-pref") {
    auto& p = engine_->prefs();
    if (a[1] == "int") p.SetInt(a[0], *ParseInt(a[2]));
    if (a[1] == "float") p.SetFloat(a[0], *ParseFloat(a[2]));
    if (a[1] == "string") p.SetString(a[0], a[2]);
  } else if (l.action == "cash") {
    auto* economy = EconomyManager::Instance();
    if (!economy) return Refuse(l, "no economy in the scene");
    economy->UpdateEconomyValues(
        static_cast<float>(*ParseNumberIn(a[0], 0, EconomyManager::kMaxBalance)));
    economy->CalculateCashValueToShow();
  } else if (l.action == "app") {
    if (a[0] == "background") host_->EnterBackground();
    if (a[0] == "foreground") host_->EnterForeground();
  } else if (l.action == "net") {
    online_ = a[0] == "online";
    if (auto* reach = services.switchableReachability()) reach->SetOnline(online_);
    Emit({{"event", "net"}, {"online", online_}});
  } else if (l.action == "ad") {
    auto* ads = services.simulatedAds();
    if (!ads) return;
    if (a.size() == 1) {
      automaticAds_ = a[0] == "auto";
      ads->settings().automatic = automaticAds_;
      return;
    }
    engine::AdFormat format = *ParseAdFormatName(a[0]);
    bool done = false;
    if (a[1] == "load-ok") done = ads->ResolveLoad(format, true);
    if (a[1] == "load-fail") done = ads->ResolveLoad(format, false);
    if (a[1] == "earn") done = ads->showing() && ads->showingFormat() == format && ads->Earn();
    if (a[1] == "close") done = ads->showing() && ads->showingFormat() == format && ads->Close();
    if (!done) Emit({{"event", "ad"}, {"what", a[0] + " " + a[1] + " ignored: nothing to answer"}});
  } else if (l.action == "house-ad") {
    if (a[0] == "wait") return WaitForHouseAds();
    auto* houseAds = HouseAdServerData::Instance();
    if (!houseAds) return Refuse(l, "no house adverts in the scene");
    if (a[0] == "show") houseAds->ShowInHouseAd();
    if (a[0] == "hide") houseAds->HideHouseAd();
    if (a[0] == "click") houseAds->ClickADBtn();
  } else if (l.action == "joystick") {
    engine_->GetSystem<engine::InputAxes>().SetAxes({*ParseFloat(a[0]), *ParseFloat(a[1])});
  } else if (l.action == "goto") {
    engine::GameObject* target = FindNamed(*engine_, a[0]);
    if (!target) return Refuse(l, "no scene object named '" + a[0] + "'");
    engine_->GetSystem<engine::InputAxes>().SetAxes({});
    if (!PlaceAvatar(StandPoint(*target))) return Refuse(l, "no avatar in the scene");
  } else if (l.action == "walk") {
    engine::GameObject* target = FindNamed(*engine_, a[0]);
    if (!target) return Refuse(l, "no scene object named '" + a[0] + "'");
    Walk(StandPoint(*target), kWalkLimitSeconds, kArriveMetres);
  } else if (l.action == "press") {
    if (!FindNamed(*engine_, a[0])) return Refuse(l, "no scene object named '" + a[0] + "'");
    Press(a[0]);
  } else if (l.action == "cut") {
    Cut(a.empty() ? std::string() : a[0]);
  } else if (l.action == "clock") {
    wallClock_.Advance(*ParseSeconds(a[0].substr(1), kMaxAwaySeconds));
  } else if (l.action == "restart") {
    Restart(a.empty() ? 0 : *ParseSeconds(a[1], kMaxAwaySeconds));
  } else if (l.action == "quit") {
    Quit();
  } else if (l.action == "hash") {
    Hash();
  } else if (l.action == "dump") {
    Dump(a.empty() ? "dump" : a[0]);
  }
}

}  // namespace fairground::sim
