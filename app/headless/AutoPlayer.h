// The autoplay bot: plays a park as a steady player would, with only what a player has (the
// joystick along navmesh paths, standing on sites, pads and piles, menu buttons, the axe), and
// decides from the game's own state dump (goal, costs, fuel, piles), never from a rule of its own.
// Its policy, in order of what it does first:
//   1. close a panel in its way (an offer it does not take, the out-of-cash panel);
//   2. refuel an empty tank it can pay for;
//   3. buy the cheapest purchase that helps the level goal, once the balance covers it;
//   4. collect the piles that hold enough to be worth the walk (or that make the purchase);
//   5. with --ads always, take the rewards lying in the park;
//   6. otherwise cut the nearest standing tree (and wait when there is none).
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/headless/AutoplayReport.h"
#include "app/headless/SimOptions.h"
#include "app/headless/SimSession.h"

namespace fairground::sim {

class AutoPlayer {
 public:
  AutoPlayer(SimSession& session, const SimOptions& options, AutoplayReport& report);

  // Plays until the run is over (the level, the minutes, or the time cap).
  void Play();

  // A purchase the bot may make: a site to pay into or an upgrade to buy on a pad.
  struct Purchase {
    bool upgrade = false;
    std::string establishment;  // whose
    std::string place;          // the site, or the establishment's pad
    double cost = 0;            // of this step
    double steps = 1;           // steps of this price until it helps the goal
  };
  // The cheapest purchase that helps the goal of `state`; past the last level any build or
  // upgrade, so a long run keeps spending.
  // `skip` leaves out places the bot has given up on for now.
  static std::optional<Purchase> CheapestUseful(
      const nlohmann::json& state, const std::function<bool(const std::string&)>& skip = {});

 private:
  // One choice from the policy above, played out.
  void Decide();
  bool ClosePanels(const nlohmann::json& s);
  bool Refuel(const nlohmann::json& s);
  bool Buy(const nlohmann::json& s, const Purchase& p);
  bool Collect(const nlohmann::json& s, const std::optional<Purchase>& target);
  bool TakeReward(const nlohmann::json& s);
  // Cuts a tree that keeps `target`'s site locked, else the nearest reachable one.
  bool CutTree(const nlohmann::json& s, const std::optional<Purchase>& target);

  // Opens the menu by standing on the pad; false when it did not open.
  bool OpenMenu(const std::string& pad);
  void CloseMenu();
  // Runs frames until `done` holds (read from a fresh look at the park every `step` s) or
  // `limit` s passed.
  bool RunUntil(double limit, double step, SimSession::Look look,
                const std::function<bool(const nlohmann::json&)>& done);
  bool Resting(const std::string& name) const;
  void Rest(const std::string& name, double seconds);
  double Balance();

  SimSession& session_;
  const SimOptions& options_;
  AutoplayReport& report_;
  // Targets that did not work out lately (a tree out of reach, a locked site): not before then.
  std::map<std::string, double> restUntil_;
};

}  // namespace fairground::sim
