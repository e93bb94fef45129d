// Whether the park's progress is reaching the disk. The preferences store and the game's file
// writes report here; the desktop's notice, the runner's dump and its exit code read it, so the
// player hears that progress is not being saved instead of finding out at the next start.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Single-threaded, like the stores that report into it.
class SaveStatus {
 public:
  // Progress is being saved: nothing that keeps it is failing right now.
  bool saving() const { return problems_.empty(); }
  // Some progress of this run may not have reached the disk, even if saving works again now.
  bool failedThisRun() const { return failedThisRun_; }
  // Why progress is not being saved, one line naming the first failing store; empty while
  // saving.
  std::string problem() const { return problems_.empty() ? std::string() : problems_[0].second; }
  // The one line a front end shows the player while not saving; empty while saving.
  std::string notice() const {
    return saving() ? std::string() : "Progress is not being saved: " + problem();
  }

  // `store` names what fails (the preferences file, a game file); a second report for the same
  // store replaces the first.
  void Failing(std::string_view store, std::string why);
  void Recovered(std::string_view store);

 private:
  std::vector<std::pair<std::string, std::string>> problems_;
  bool failedThisRun_ = false;
};

}  // namespace engine
