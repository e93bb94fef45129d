#include "app/headless/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/headless/SimSession.h"
#include "game/core/EconomyManager.h"

namespace fairground::sim {

namespace {

using json = nlohmann::json;
using Look = SimSession::Look;

// A pile is worth the walk from this much cash, or a tenth of the purchase saved up for.
constexpr double kPileWorthWalking = 100;
constexpr double kPileShareOfTarget = 0.1;
// How long the bot leaves a place alone after it did not work out there.
constexpr double kRestSeconds = 30;
constexpr double kWaitSeconds = 2;
// A site that takes no cash this long from where the avatar stands is tried from the next place.
constexpr double kNoFlowSeconds = 3;
constexpr std::size_t kPayStandTries = 4;
// A tree counts as reachable when the way ends this near its trunk; one that is not is tried
// again after a while (a level-up opens new ground).
constexpr float kTreeReach = 1.6f;
constexpr double kUnreachableRestSeconds = 120;

double Num(const json& j, const char* key, double otherwise = 0) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : otherwise;
}
bool Flag(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}
std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
const json& Field(const json& j, const char* key) {
  static const json kNull;
  auto it = j.find(key);
  return it != j.end() ? *it : kNull;
}
double FlatDistance(const json& a, const json& b) {
  if (!a.is_array() || !b.is_array() || a.size() < 3 || b.size() < 3) return 1e9;
  return std::hypot(a[0].get<double>() - b[0].get<double>(),
                    a[2].get<double>() - b[2].get<double>());
}
bool ButtonReady(const json& menu, const char* button) {
  const json& b = Field(Field(menu, "buttons"), button);
  return Flag(b, "shown") && Flag(b, "interactable");
}

}  // namespace

AutoPlayer::AutoPlayer(SimSession& session, const SimOptions& options, AutoplayReport& report)
    : session_(session), options_(options), report_(report) {}

double AutoPlayer::Balance() {
  const EconomyManager* economy = EconomyManager::Instance();
  return economy ? economy->currentMoney : 0;
}

bool AutoPlayer::Resting(const std::string& name) const {
  auto it = restUntil_.find(name);
  return it != restUntil_.end() && session_.gameSeconds() < it->second;
}

void AutoPlayer::Rest(const std::string& name, double seconds) {
  restUntil_[name] = session_.gameSeconds() + seconds;
}

bool AutoPlayer::RunUntil(double limit, double step, SimSession::Look look,
                          const std::function<bool(const json&)>& done) {
  const double until = session_.gameSeconds() + limit;
  while (!session_.stopping()) {
    if (done(session_.PlayState(look))) return true;
    if (session_.gameSeconds() >= until) return false;
    session_.RunFor(step);
  }
  return false;
}

std::optional<AutoPlayer::Purchase> AutoPlayer::CheapestUseful(
    const json& s, const std::function<bool(const std::string&)>& skip) {
  const json& goal = Field(s, "goal");
  if (!goal.is_object()) return std::nullopt;
  // Past the last level's goal there is nothing left to climb: anything still to build or
  // upgrade is worth the cash.
  const bool past = Flag(goal, "top") && Flag(goal, "met");
  const bool needBuild = Num(goal, "built") < Num(goal, "establishments");
  const json& asked = Field(goal, "upgradesAsked");
  const bool needUpgrade = asked.is_number() && Num(goal, "upgrades") < asked.get<double>();
  const json& categories = Field(goal, "categories");
  auto counts = [&](const json& category) {
    return category.is_string() &&
           std::find(categories.begin(), categories.end(), category) != categories.end();
  };
  std::optional<Purchase> best;
  auto consider = [&](Purchase p) {
    if (skip && skip(p.place)) return;
    if (!best || p.cost * p.steps < best->cost * best->steps) best = std::move(p);
  };
  for (const json& site : Field(s, "sites")) {
    if (!Flag(site, "active") || Num(site, "buildCost") <= 0) continue;
    if (past || (needBuild && counts(Field(site, "category"))))
      consider({false, Text(site, "establishment"), Text(site, "name"), Num(site, "buildCost"), 1});
  }
  for (const json& est : Field(s, "establishments")) {
    if (!Flag(est, "active") || Text(est, "pad").empty()) continue;
    if (Num(est, "nextLevel") <= Num(est, "level")) continue;
    // An upgrade that only leads to a counted one is weighed by the steps still to come.
    const double steps = Num(est, "upgradesUntilCounted");
    if (past)
      consider({true, Text(est, "name"), Text(est, "pad"), Num(est, "upgradeCost"), 1});
    else if (needUpgrade && steps > 0)
      consider({true, Text(est, "name"), Text(est, "pad"), Num(est, "upgradeCost"), steps});
  }
  return best;
}

bool AutoPlayer::ClosePanels(const json& s) {
  const json& rewards = Field(s, "rewards");
  const json& offer = Field(rewards, "offer");
  const char* button = nullptr;
  if (Flag(s, "outOfCashPanel"))
    button = "Out Of Cash Close";
  else if (Flag(Field(rewards, "giftCashPanel"), "active"))
    button = "Gift Cash Claim Button";
  else if (Flag(rewards, "axePopup"))
    button = "Axe Claim Button";
  else if (offer.is_object())
    button =
        Text(offer, "kind") == "MoneyBag" ? "Money Bag Offer Close" : "Treasure Box Offer Close";
  if (!button) return false;
  report_.SetActivity(Activity::Menus);
  session_.Press(button);
  session_.RunFor(0.2);
  return true;
}

bool AutoPlayer::OpenMenu(const std::string& pad) {
  report_.SetActivity(Activity::Walking);
  session_.WalkTo(pad);
  report_.SetActivity(Activity::Menus);
  return RunUntil(2, 0.1, Look::Menu,
                  [](const json& s) { return Flag(Field(s, "menu"), "open"); });
}

void AutoPlayer::CloseMenu() {
  report_.SetActivity(Activity::Menus);
  session_.Press("Fuel And Upgrade Close");
  session_.RunFor(0.2);
}

bool AutoPlayer::Refuel(const json& s) {
  const double balance = Num(s, "balance");
  const json* pick = nullptr;
  for (const json& est : Field(s, "establishments")) {
    const json& fuel = Field(est, "fuel");
    if (!Flag(est, "active") || !fuel.is_object() || Flag(fuel, "refilling")) continue;
    if (!Flag(fuel, "outOfFuel") && Num(fuel, "current") > 0) continue;
    if (Resting(Text(est, "pad"))) continue;
    const bool affordable = Num(fuel, "refillCost") <= balance;
    if (!affordable && !options_.adsAlways) continue;
    if (!pick || Num(fuel, "refillCost") < Num(Field(*pick, "fuel"), "refillCost")) pick = &est;
  }
  if (!pick) return false;
  const std::string name = Text(*pick, "name"), pad = Text(*pick, "pad");
  if (!OpenMenu(pad)) {
    Rest(pad, kRestSeconds);
    return true;
  }
  json state = session_.PlayState(Look::Menu);
  if (Text(Field(state, "menu"), "tab") != "fuel") {
    session_.Press("Fuel Tab Inactive");
    session_.RunFor(0.1);
    state = session_.PlayState(Look::Menu);
  }
  const json& menu = Field(state, "menu");
  const double before = Balance();
  bool refilled = false;
  if (ButtonReady(menu, "refill") && Num(state, "balance") > 0) {
    session_.Press("Refill Button");
    refilled = true;
  } else if (options_.adsAlways && ButtonReady(menu, "refillVideo")) {
    report_.SetActivity(Activity::Adverts);
    session_.Press("Refill RV Button");
    refilled = true;
  }
  if (refilled) {
    RunUntil(20, 0.25, Look::Establishments, [&](const json& now) {
      for (const json& est : Field(now, "establishments"))
        if (Text(est, "name") == name)
          return !Flag(Field(est, "fuel"), "refilling") && Num(Field(est, "fuel"), "current") > 0;
      return true;
    });
    report_.AddRefill(name, std::max(0.0, before - Balance()));
  } else {
    Rest(pad, kRestSeconds);
  }
  CloseMenu();
  return true;
}

bool AutoPlayer::Buy(const json& s, const Purchase& p) {
  report_.SetPendingCost(p.establishment, p.cost);
  if (p.upgrade) {
    const double level = [&] {
      for (const json& est : Field(s, "establishments"))
        if (Text(est, "name") == p.establishment) return Num(est, "level");
      return 0.0;
    }();
    bool done = false;
    if (OpenMenu(p.place)) {
      json state = session_.PlayState(Look::Menu);
      if (Text(Field(state, "menu"), "tab") != "upgrade") {
        session_.Press("Upgrade Tab Inactive");
        session_.RunFor(0.1);
        state = session_.PlayState(Look::Menu);
      }
      if (ButtonReady(Field(state, "menu"), "upgrade")) {
        session_.Press("Upgrade Button");
        done = RunUntil(1, 0.1, Look::Establishments, [&](const json& now) {
          for (const json& est : Field(now, "establishments"))
            if (Text(est, "name") == p.establishment) return Num(est, "level") > level;
          return false;
        });
      }
      CloseMenu();
    }
    if (!done) Rest(p.place, kRestSeconds);
    return true;
  }
  // A site: stand on its pay point while the cash flows in. Trees standing on it keep it
  // locked: those are cut first.
  for (const json& site : Field(s, "sites"))
    if (Text(site, "name") == p.place && !Field(site, "lockingTrees").empty()) {
      if (!CutTree(s, p)) Rest(p.place, kRestSeconds);  // none of them within reach
      return true;
    }
  // Every place a player could pay from, best first: where a stump's margin, a visitor or the
  // avatar's own wide turn keeps it off one, the next is tried before the site is left alone.
  const std::vector<engine::Vec3> stands = session_.PayStands(p.place);
  for (std::size_t i = 0; i < stands.size() && i < kPayStandTries; ++i) {
    report_.SetActivity(Activity::Walking);
    // Short of the point the site may still take the cash: the cash flow tells.
    session_.WalkToPoint(stands[i]);
    report_.SetActivity(Activity::Paying);
    double lastCost = p.cost, lastFlow = session_.gameSeconds();
    bool flowed = false;
    const bool built = RunUntil(60, 0.25, Look::Sites, [&](const json& now) {
      for (const json& site : Field(now, "sites")) {
        if (Text(site, "name") != p.place) continue;
        const double cost = Num(site, "buildCost");
        if (cost <= 0) return true;
        if (cost < lastCost) lastCost = cost, lastFlow = session_.gameSeconds(), flowed = true;
      }
      return Num(now, "balance") < 1 || session_.gameSeconds() - lastFlow > kNoFlowSeconds;
    });
    if (built || Balance() < 1) return true;
    if (flowed) break;  // it took cash, then stopped: not a matter of where the avatar stands
  }
  Rest(p.place, kRestSeconds);
  return true;
}

bool AutoPlayer::Collect(const json& s, const std::optional<Purchase>& target) {
  const double balance = Num(s, "balance");
  double onPiles = 0;
  const json* biggest = nullptr;
  for (const json& est : Field(s, "establishments")) {
    if (!Flag(est, "active") || Num(est, "activeBricks") <= 0 || Resting(Text(est, "pile")))
      continue;
    onPiles += Num(est, "cashProduced");
    if (!biggest || Num(est, "cashProduced") > Num(*biggest, "cashProduced")) biggest = &est;
  }
  if (!biggest) return false;
  const double worth =
      std::max(kPileWorthWalking, target ? kPileShareOfTarget * target->cost : 0.0);
  const bool makesPurchase = target && balance < target->cost && balance + onPiles >= target->cost;
  if (!makesPurchase && Num(*biggest, "cashProduced") < worth) return false;
  const std::string pile = Text(*biggest, "pile"), name = Text(*biggest, "name");
  const double held = Num(*biggest, "cashProduced");
  report_.SetActivity(Activity::Walking);
  const bool arrived = session_.WalkTo(pile);
  report_.SetActivity(Activity::Collecting);
  session_.RunFor(0.3);
  // A pile that gave nothing to the avatar standing on it is left alone for a while, not
  // stood on again and again.
  bool taken = false;
  const json now = session_.PlayState(Look::Establishments);
  for (const json& est : Field(now, "establishments"))
    if (Text(est, "name") == name) taken = Num(est, "cashProduced") < held;
  if (!arrived || !taken) Rest(pile, kRestSeconds);
  return true;
}

bool AutoPlayer::TakeReward(const json& s) {
  const json& rewards = Field(s, "rewards");
  const json* nearest = nullptr;
  const json& at = Field(Field(s, "avatar"), "position");
  for (const json& r : Field(rewards, "objects")) {
    if (!Flag(r, "active") || Resting(Text(r, "name"))) continue;
    if (!nearest ||
        FlatDistance(at, Field(r, "position")) < FlatDistance(at, Field(*nearest, "position")))
      nearest = &r;
  }
  if (!nearest) return false;
  const std::string name = Text(*nearest, "name");
  const bool moneyBag = Text(*nearest, "kind") == "MoneyBag";
  Rest(name, 60);
  report_.SetActivity(Activity::Walking);
  session_.WalkTo(name);
  report_.SetActivity(Activity::Adverts);
  if (!RunUntil(2, 0.1, Look::Rewards,
                [](const json& now) { return Field(Field(now, "rewards"), "offer").is_object(); }))
    return true;
  session_.Press(moneyBag ? "Money Bag Watch Button" : "Treasure Box Watch Button");
  RunUntil(15, 0.5, Look::Rewards, [](const json& now) {
    const json& r = Field(now, "rewards");
    return Flag(Field(r, "giftCashPanel"), "active") || Flag(r, "axePopup");
  });
  return true;
}

bool AutoPlayer::CutTree(const json& s, const std::optional<Purchase>& target) {
  const json& at = Field(Field(s, "avatar"), "position");
  std::vector<std::string> locking;
  if (target && !target->upgrade)
    for (const json& site : Field(s, "sites"))
      if (Text(site, "name") == target->place)
        for (const json& t : Field(site, "lockingTrees")) locking.push_back(t.get<std::string>());
  std::vector<std::pair<double, std::string>> standing;
  for (const json& t : Field(s, "trees")) {
    const std::string tree = Text(t, "name");
    if (!Flag(t, "isTreeActive") || Num(t, "partsRemaining") <= 0 || Resting(tree)) continue;
    // The trees on the site saved up for come first: it cannot open while they stand.
    const bool locks = std::find(locking.begin(), locking.end(), tree) != locking.end();
    standing.emplace_back(FlatDistance(at, Field(t, "position")) - (locks ? 1e6 : 0), tree);
  }
  std::sort(standing.begin(), standing.end());
  // The nearest tree the way leads to; the ones behind a fence wait until the ground opens.
  std::string name;
  for (const auto& [distance, tree] : standing) {
    if (session_.CanReach(tree, kTreeReach)) {
      name = tree;
      break;
    }
    Rest(tree, kUnreachableRestSeconds);
  }
  if (name.empty()) return false;
  report_.SetActivity(Activity::Cutting);
  const double before = Balance();
  const int parts = session_.CutTree(name);
  report_.AddTreeCash(std::max(0.0, Balance() - before));
  if (parts == 0) Rest(name, 60);
  return true;
}

void AutoPlayer::Play() {
  while (!session_.stopping()) {
    const double startedAt = session_.gameSeconds();
    Decide();
    // A choice that came to nothing at once (everything in reach resting) must not spin.
    if (session_.gameSeconds() == startedAt) {
      report_.SetActivity(Activity::Waiting);
      session_.RunFor(kWaitSeconds);
    }
  }
}

void AutoPlayer::Decide() {
  const json s = session_.PlayState();
  // Nothing to play with until the park shows its avatar (the first seconds load it).
  if (!Field(Field(s, "avatar"), "position").is_array()) return;
  if (ClosePanels(s) || Refuel(s)) return;
  const auto target =
      CheapestUseful(s, [this](const std::string& place) { return Resting(place); });
  if (target && Num(s, "balance") >= target->cost) {
    Buy(s, *target);
    return;
  }
  if (Collect(s, target)) return;
  if (options_.adsAlways && TakeReward(s)) return;
  CutTree(s, target);
}

}  // namespace fairground::sim
