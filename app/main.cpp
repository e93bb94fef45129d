// Fairground's entry point: `fairground sim ...` runs the headless runner; the bare command opens
// the desktop game (or, in a build without the desktop front end, runs the runner as before).
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/headless/SimOptions.h"
#include "app/headless/SimRunner.h"
#ifdef FAIRGROUND_DESKTOP
#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"
#endif

namespace {

int RunHeadless(std::vector<std::string> args) {
  if (!args.empty() && args.front() == "sim") args.erase(args.begin());
  auto parsed = fairground::sim::ParseSimArguments(args);
  if (auto* error = std::get_if<fairground::sim::ArgumentError>(&parsed)) {
    std::cerr << "fairground: " << error->reason << "\n" << fairground::sim::SimUsage() << "\n";
    return 2;
  }
  return fairground::sim::RunSim(std::get<fairground::sim::SimOptions>(parsed), std::cin, std::cout,
                                 std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef FAIRGROUND_DESKTOP
  if (args.empty() || args.front() != "sim") {
    namespace desktop = fairground::desktop;
    auto parsed = desktop::ParseDesktopArguments(args);
    if (auto* error = std::get_if<desktop::DesktopArgumentError>(&parsed)) {
      std::cerr << "fairground: " << error->reason << "\n" << desktop::DesktopUsage() << "\n";
      return 2;
    }
    const auto& options = std::get<desktop::DesktopOptions>(parsed);
    if (options.help) {
      std::cout << desktop::DesktopUsage() << "\n";
      return 0;
    }
    return desktop::RunDesktop(options);
  }
#endif
  return RunHeadless(std::move(args));
}
