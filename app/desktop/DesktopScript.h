// A runner script played in the window: the same lines the headless runner reads, applied at
// their moment of game time while the desktop draws, so an unattended run can open a panel,
// stand the avatar somewhere or press a button before its screenshot (the gallery is made so).
// The window plays the actions that act on the game as it runs; the runner's bookkeeping ones
// (frames, walk, cut, restart, quit, dump, net, app, clock, house-ad wait) stay the runner's, and
// so does the joystick (the window's keys and pads set it every frame).
#pragma once

#include <optional>
#include <string>

#include "app/headless/SimScript.h"

namespace engine {
class Engine;
}

namespace fairground::desktop {

class DesktopScript {
 public:
  // The script's text, checked as the runner checks it and then for actions the window plays;
  // the error names the line.
  static std::variant<DesktopScript, std::string> Parse(const std::string& text);

  // Applies every line due at game time `now`: a `wait` holds the lines after it back until its
  // seconds have passed. Lines that cannot act (no such object, no avatar yet) go to the log.
  void Advance(engine::Engine& engine, double now);
  bool done() const { return next_ >= script_.size(); }

 private:
  explicit DesktopScript(sim::Script script) : script_(std::move(script)) {}
  void Apply(engine::Engine& engine, const sim::ScriptLine& line);

  sim::Script script_;
  std::size_t next_ = 0;
  std::optional<double> readyAt_;  // game time the next line may run; unset until the first call
};

}  // namespace fairground::desktop
