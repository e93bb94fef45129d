#include "app/headless/SimScript.h"

#include <sstream>

#include "app/headless/SimValues.h"

namespace fairground::sim {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Returns an empty string when the line is well formed, else the reason.
std::string Check(const ScriptLine& l) {
  const auto& a = l.args;
  auto count = [&](std::size_t lo, std::size_t hi) { return a.size() >= lo && a.size() <= hi; };
  if (l.action == "wait") {
    if (!count(1, 1) || !ParseSeconds(a[0])) return "wait needs a number of seconds (0 or more)";
  } else if (l.action == "frames") {
    if (!count(1, 1) || !ParseCount(a[0])) return "frames needs a whole number of frames";
  } else if (l.action == "set-pref") {
    if (a.size() < 3) return "set-pref needs KEY int|float|string VALUE";
    if (a[1] == "int") {
      if (!count(3, 3) || !ParseInt(a[2])) return "set-pref int needs a whole number";
    } else if (a[1] == "float") {
      if (!count(3, 3) || !ParseFloat(a[2])) return "set-pref float needs a number";
    } else if (a[1] != "string") {
      return "set-pref type must be int, float or string";
    }
  } else if (l.action == "net") {
    if (!count(1, 1) || (a[0] != "online" && a[0] != "offline")) return "net needs online|offline";
  } else if (l.action == "ad") {
    if (count(1, 1) && (a[0] == "auto" || a[0] == "manual")) return "";
    if (!count(2, 2)) return "ad needs auto|manual, or FORMAT load-ok|load-fail|earn|close";
    if (!ParseAdFormatName(a[0])) return "unknown ad format '" + a[0] + "'";
    if (a[1] != "load-ok" && a[1] != "load-fail" && a[1] != "earn" && a[1] != "close")
      return "ad answer must be load-ok, load-fail, earn or close";
  } else if (l.action == "clock") {
    if (!count(1, 1) || a[0].empty() || a[0][0] != '+' || !ParseSeconds(a[0].substr(1)))
      return "clock needs +SECONDS";
  } else if (l.action == "joystick") {
    auto in = [](const std::string& t) {
      auto v = ParseFloat(t);
      return v && *v >= -1 && *v <= 1;
    };
    if (!count(2, 2) || !in(a[0]) || !in(a[1])) return "joystick needs X Y, each from -1 to 1";
  } else if (l.action == "goto" || l.action == "walk" || l.action == "press") {
    if (!count(1, 1) || a[0].empty()) return l.action + " needs the name of a scene object";
  } else if (l.action == "cut") {
    if (!count(0, 1)) return "cut takes at most the name of a tree";
  } else if (l.action == "restart" || l.action == "quit") {
    if (!a.empty()) return l.action + " takes no arguments";
  } else if (l.action == "dump") {
    if (!count(0, 1)) return "dump takes at most a label";
  } else {
    return "unknown action '" + l.action + "'";
  }
  return "";
}

}  // namespace

std::variant<Script, ScriptError> ParseScript(const std::string& text) {
  Script script;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    auto words = Words(raw);
    if (words.empty()) continue;
    ScriptLine line{number, words[0], {words.begin() + 1, words.end()}};
    // Object names may hold spaces: the rest of the line is the one argument.
    if ((line.action == "goto" || line.action == "walk" || line.action == "press" ||
         line.action == "cut") &&
        line.args.size() > 1) {
      std::string rest;
      for (const auto& w : line.args) rest += (rest.empty() ? "" : " ") + w;
      line.args = {rest};
    }
    // A string preference keeps its spaces: everything after the type word.
    if (line.action == "set-pref" && line.args.size() >= 2 && line.args[1] == "string") {
      auto pos = raw.find("string");
      std::string value = raw.substr(pos + 6);
      auto start = value.find_first_not_of(" \t");
      value = start == std::string::npos ? "" : value.substr(start);
      while (!value.empty() &&
             (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
        value.pop_back();
      line.args = {line.args[0], "string", value};
    }
    if (std::string reason = Check(line); !reason.empty()) return ScriptError{number, reason};
    script.push_back(std::move(line));
  }
  return script;
}

}  // namespace fairground::sim
