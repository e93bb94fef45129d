// Opens the store pages and links the game asks for in the desktop's browser, with xdg-open
// started through fork and exec and the URL as one argument: no shell ever sees it. Only what
// engine::IsOpenableUrl accepts is opened.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

namespace fairground::desktop {

class XdgUrlOpener final : public engine::UrlOpener {
 public:
  // `program` is looked up on PATH like a shell would, but run without one.
  explicit XdgUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~XdgUrlOpener() override;

  bool Open(const std::string& url) override;
  // Collects the openers that have finished; Open calls it too, so none linger as zombies.
  void ReapFinished();
  // Waits for every opener started so far; returns how many exited with status 0.
  int WaitAll();

 private:
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace fairground::desktop
