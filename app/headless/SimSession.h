// One headless run: the game started through its host on a data folder with a manual wall clock,
// and the script actions applied to it. `restart` quits the app and starts a new host on the same
// folder, as quitting and reopening the app would.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless/SimOptions.h"
#include "app/headless/SimScript.h"
#include "engine/core/Math.h"
#include "engine/core/WallClock.h"

namespace engine {
class Engine;
}

namespace fairground {
class GameHost;
struct GameAssets;
}  // namespace fairground

namespace fairground::sim {

class SimSession {
 public:
  SimSession(const SimOptions& options, std::filesystem::path dataFolder, std::ostream& out);
  ~SimSession();

  // Runs the script; returns false when the script asked to quit.
  bool Run(const Script& script);
  // Steps whole frames until `seconds` of frame time have passed.
  void RunFor(double seconds);
  void RunFrames(std::int64_t frames);
  void Dump(const std::string& label);
  // Quits the app, keeps it closed for `awaySeconds` of wall-clock time and starts it again.
  void Restart(double awaySeconds = 0);
  // Ends the script; the run's final dump still comes.
  void Quit();
  // The final dump, then the app quits (OnApplicationQuit) and the engine ends.
  void Finish();

  engine::Engine& engine() { return *engine_; }
  // The game's own state dump, as `dump` prints it (not printed here).
  nlohmann::json State(const std::string& label = "state");
  // What a player looks at. Play: everything the bot decides from (balance, goal, avatar,
  // sites, establishments with fuel and piles, trees, rewards, the fuel and upgrade menu). The
  // others are what it watches while it waits on one thing: the menu and the balance, the
  // establishments with their fuel, the sites and the balance, the rewards.
  enum class Look { Play, Menu, Establishments, Sites, Rewards };
  // The fields of that look as State has them, from only the parts of the dump that write them
  // (the visitors, effects, decorations, adverts, the store and the main menu are never read).
  nlohmann::json PlayState(Look look = Look::Play);
  // Prints a `hash` event: the state hash of the game as it is now.
  void Hash();
  // What the script's `walk`, `cut` and `press` do, for a caller that plays the game itself.
  // Walk: true when the avatar arrived; Cut: the parts cut; Press: whether the button took it.
  bool WalkTo(const std::string& name);
  int CutTree(const std::string& name);
  bool Press(const std::string& name);
  // The navigation mesh leads from the avatar to within `reach` metres of the object's stand
  // point (what a player sees: the way there is open, no fence or unopened ground between).
  bool CanReach(const std::string& name, float reach);
  // The places on the walkable ground, reachable from the avatar, where it could stand to pay
  // into the build site `name`, best first (see SitePayStands). A pay point that lies off the
  // ground (in the margin the mesh keeps round a stump) gives way to the nearest point that is on
  // it. Empty for an object that is no build site or when none can be reached.
  std::vector<engine::Vec3> PayStands(const std::string& name);
  // As WalkTo, to a point.
  bool WalkToPoint(engine::Vec3 where);
  // Called after every frame (the autoplay report samples the game there).
  void SetFrameObserver(std::function<void()> observer) { observer_ = std::move(observer); }
  // The run has been asked to stop (a script's quit, the app's own, or Quit()).
  bool stopping() const { return quit_; }
  double gameSeconds() const;
  // False when the scene asked for could not be loaded.
  bool sceneLoaded() const { return sceneLoaded_; }
  // Some progress of the run (over every restart) did not reach the disk.
  bool saveFailed() const { return saveFailed_; }

 private:
  void Start();
  void Stop();
  void Apply(const ScriptLine& line);
  void Emit(nlohmann::json line);
  void StepFrame();
  void Refuse(const ScriptLine& line, const std::string& reason);
  void WaitForHouseAds();
  bool Walk(engine::Vec3 where, double limitSeconds, float arrive);
  int Cut(const std::string& treeName);

  static constexpr double kWalkLimitSeconds = 60;
  static constexpr float kArriveMetres = 0.6f;
  // A corner of the way counts as passed this near (the avatar turns wide, not on the spot).
  static constexpr float kCornerReach = 0.5f;
  static constexpr float kCutStandOff = 1.7f;
  static constexpr float kCutReach = 3.0f;
  static constexpr double kCutLimitSeconds = 5;
  static constexpr double kStuckCheckSeconds = 1.0;
  static constexpr float kStuckHeadway = 0.3f;
  static constexpr double kSidestepSeconds = 0.8;
  // Walking up to a tree is slow once the avatar swings at it: it steps in between swings.
  static constexpr double kCutWalkLimitSeconds = 20;

  SimOptions options_;
  std::filesystem::path dataFolder_;
  std::ostream& out_;
  engine::ManualWallClock wallClock_;
  std::shared_ptr<const GameAssets> assets_;
  std::unique_ptr<GameHost> host_;
  engine::Engine* engine_ = nullptr;  // the host's
  std::function<void()> observer_;
  int logSink_ = 0;
  bool automaticAds_ = true;
  bool online_ = true;
  bool quit_ = false;
  bool sceneLoaded_ = false;
  bool saveFailed_ = false;
};

}  // namespace fairground::sim
