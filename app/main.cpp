// Fairground's entry point: `fairground sim ...` runs the headless runner. The desktop front end
// takes over the bare command once it exists; until then the bare command runs the runner too.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/headless/SimOptions.h"
#include "app/headless/SimRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "sim") args.erase(args.begin());
  auto parsed = fairground::sim::ParseSimArguments(args);
  if (auto* error = std::get_if<fairground::sim::ArgumentError>(&parsed)) {
    std::cerr << "fairground: " << error->reason << "\n" << fairground::sim::SimUsage() << "\n";
    return 2;
  }
  return fairground::sim::RunSim(std::get<fairground::sim::SimOptions>(parsed), std::cin, std::cout,
                                 std::cerr);
}
