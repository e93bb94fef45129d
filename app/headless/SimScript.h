// The headless runner's script: one action per line, '#' starts a comment. Parsed whole before
// the run starts, so a bad line stops everything with its line number and reason.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace fairground::sim {

struct ScriptLine {
  int number = 0;      // 1-based line in the script
  std::string action;  // "wait", "frames", "set-pref", ...
  std::vector<std::string> args;
};

struct ScriptError {
  int line = 0;
  std::string reason;
};

using Script = std::vector<ScriptLine>;

// Checks the action names and their argument shapes.
std::variant<Script, ScriptError> ParseScript(const std::string& text);

}  // namespace fairground::sim
