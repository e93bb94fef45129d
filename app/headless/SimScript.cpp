/*
 * Turns the script text into checked lines. Each line goes through the same steps: UTF-8 check,
 * comment cut, split into words, joining of words for arguments that may hold spaces, then Check.
 * SimSession::Apply later parses the same arguments again and uses the results without testing
 * them, so Check must refuse whatever Apply could not read. The first bad line ends the parse, and
 * no part of the script is returned.
 */
#include "app/headless/SimScript.h"

#include <sstream>

#include "app/headless/SimValues.h"
#include "game/core/EconomyManager.h"

namespace fairground::sim {

namespace {

// A word of a line and where it starts, so that a last argument can take the rest of the line.
struct Field {
  std::string text;
  std::size_t start = 0;
};

// The carriage return counts as blank, so files with Windows line ends parse the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits at runs of blanks and keeps each word's offset: "walk  Big Tree" gives walk at 0, Big at
// 6 and Tree at 10, from which RestFrom with index 1 returns "Big Tree".
std::vector<Field> Fields(const std::string& line) {
  std::vector<Field> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Blanks at the end of the line would otherwise add an empty word.
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    out.push_back({line.substr(start, i - start), start});
  }
  return out;
}

// The line from field `index` on, with its inner spaces as written and none at the end.
std::string RestFrom(const std::string& line, const std::vector<Field>& fields, std::size_t index) {
  // This makes `set-pref KEY string` without a value store an empty text.
  if (index >= fields.size()) return "";
  std::string rest = line.substr(fields[index].start);
  while (!rest.empty() && IsBlank(rest.back())) rest.pop_back();
  return rest;
}

// An action missing here keeps its words apart, so `dump two words` is refused for having two
// arguments.
bool TakesRestOfLine(const std::string& action) {
  return action == "goto" || action == "walk" || action == "press" || action == "cut";
}

// Returns an empty string when the line is well formed, else the reason.
std::string Check(const ScriptLine& l) {
  // Both ends of `count` are included. Each branch tests the count first, because the tests after
  // it index into the arguments. A new action needs a branch here and one in SimSession::Apply,
  // with the same parser and limits in both.
  const auto& a = l.args;
  auto count = [&](std::size_t lo, std::size_t hi) { return a.size() >= lo && a.size() <= hi; };
  auto away = [](const std::string& t) { return ParseSeconds(t, kMaxAwaySeconds).has_value(); };
  if (l.action == "wait") {
    if (!count(1, 1) || !ParseSeconds(a[0])) return "wait needs a number of seconds, 0 to 1000000";
  } else if (l.action == "frames") {
    if (!count(1, 1) || !ParseCount(a[0])) return "frames needs a whole number, 0 to 100000000";
  } else if (l.action == "set-pref") {
    // The type decides how the value is read, so it has to be there first. A string needs no
    // further test: ParseScript has already joined its value into the third argument.
    if (a.size() < 3) return "set-pref needs KEY int|float|string VALUE";
    if (a[1] == "int") {
      if (!count(3, 3) || !ParseInt(a[2]))
        return "set-pref int needs a whole number from -2147483648 to 2147483647";
    } else if (a[1] == "float") {
      if (!count(3, 3) || !ParseFloat(a[2]))
        return "set-pref float needs a number a float can hold (at most 3.4e38 either way)";
    } else if (a[1] != "string") {
      return "set-pref type must be int, float or string";
    }
  } else if (l.action == "cash") {
    if (!count(1, 1) || !ParseNumberIn(a[0], 0, EconomyManager::kMaxBalance))
      return "cash needs an amount from 0 to 1000000000";
  } else if (l.action == "net") {
    if (!count(1, 1) || (a[0] != "online" && a[0] != "offline")) return "net needs online|offline";
  } else if (l.action == "app") {
    if (!count(1, 1) || (a[0] != "background" && a[0] != "foreground"))
      return "app needs background|foreground";
  } else if (l.action == "ad") {
    // The one-word form is settled here, so what follows can take the first word as an ad format.
    if (count(1, 1) && (a[0] == "auto" || a[0] == "manual")) return "";
    if (!count(2, 2)) return "ad needs auto|manual, or FORMAT load-ok|load-fail|earn|close";
    if (!ParseAdFormatName(a[0])) return "unknown ad format '" + a[0] + "'";
    if (a[1] != "load-ok" && a[1] != "load-fail" && a[1] != "earn" && a[1] != "close")
      return "ad answer must be load-ok, load-fail, earn or close";
  } else if (l.action == "house-ad") {
    if (!count(1, 1) || (a[0] != "show" && a[0] != "hide" && a[0] != "click" && a[0] != "wait"))
      return "house-ad needs show|hide|click|wait";
  } else if (l.action == "clock") {
    // The plus sign is cut off before parsing: "+3600" is read as 3600.
    if (!count(1, 1) || a[0].empty() || a[0][0] != '+' || !away(a[0].substr(1)))
      return "clock needs +SECONDS, 0 to 3153600000 (100 years)";
  } else if (l.action == "joystick") {
    auto in = [](const std::string& t) { return ParseNumberIn(t, -1, 1).has_value(); };
    if (!count(2, 2) || !in(a[0]) || !in(a[1])) return "joystick needs X Y, each from -1 to 1";
  } else if (l.action == "goto" || l.action == "walk" || l.action == "press") {
    // The words of a name are already joined, so this fails when no name is given, not when the
    // name has spaces.
    if (!count(1, 1) || a[0].empty()) return l.action + " needs the name of a scene object";
  } else if (l.action == "cut") {
    if (!count(0, 1)) return "cut takes at most the name of a tree";
  } else if (l.action == "restart") {
    if (!a.empty() && !(count(2, 2) && a[0] == "away" && away(a[1])))
      return "restart takes nothing, or away SECONDS (0 to 3153600000)";
  } else if (l.action == "quit") {
    if (!a.empty()) return "quit takes no arguments";
  } else if (l.action == "hash") {
    if (!a.empty()) return "hash takes no arguments";
  } else if (l.action == "dump") {
    if (!count(0, 1)) return "dump takes at most a label";
  } else {
    return "unknown action '" + l.action + "'";
  }
  return "";
}

// Seconds a line moves the wall clock on by (time away from the app).
double AwaySeconds(const ScriptLine& l) {
  // Reads the values without testing them, so it may be called only for a line that Check has
  // passed.
  if (l.action == "clock") return *ParseSeconds(l.args[0].substr(1), kMaxAwaySeconds);
  if (l.action == "restart" && l.args.size() == 2) return *ParseSeconds(l.args[1], kMaxAwaySeconds);
  return 0;
}

}  // namespace

std::variant<Script, ScriptError> ParseScript(const std::string& text) {
  Script script;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  double away = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++number;
    // Checked before anything else: names, keys and labels go out in JSON, which is UTF-8.
    if (!IsValidUtf8(raw)) return ScriptError{number, "the line is not valid UTF-8 text"};
    // The cut comes at the first '#' anywhere, also inside a name or a string value: `set-pref k
    // string a#b` stores "a". It comes before the split, so the words' offsets fit the shortened
    // line.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    const std::vector<Field> fields = Fields(raw);
    if (fields.empty()) continue;
    ScriptLine line{number, fields[0].text, {}};
    for (std::size_t i = 1; i < fields.size(); ++i) line.args.push_back(fields[i].text);
    // Object names may hold spaces: the rest of the line is the one argument.
    if (TakesRestOfLine(line.action) && line.args.size() > 1)
      line.args = {RestFrom(raw, fields, 1)};
    // A string preference keeps its spaces: everything after the type field.
    if (line.action == "set-pref" && fields.size() >= 3 && fields[2].text == "string")
      line.args = {fields[1].text, "string", RestFrom(raw, fields, 3)};
    if (std::string reason = Check(line); !reason.empty()) return ScriptError{number, reason};
    away += AwaySeconds(line);
    // Each line may be within the limit while the sum is not: two restarts of 60 years pass Check
    // one by one, but 3784320000 seconds together is over 3153600000. Time spent in `wait` and
    // `frames` is not added.
    if (away > kMaxAwaySeconds)
      return ScriptError{number, "the script's time away adds up to more than 100 years"};
    script.push_back(std::move(line));
  }
  return script;
}

}  // namespace fairground::sim
