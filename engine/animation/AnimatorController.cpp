// Loading and validating controller files. Everything that can be checked without the scene is
// checked here, so that a typo in content fails at load with the file and the entry named
// instead of a character that silently never changes state.
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/storage/FileIO.h"

namespace engine {

using Json = nlohmann::json;

// These are the same words Parameter() accepts in a "type" field, so a message about a type uses
// the spelling found in the content. The "?" covers a value outside the enum.
std::string_view AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Float:
      return "float";
  }
  return "?";
}

// The position found here also indexes parameters_, because Parameter() appends to both vectors
// together. Conditions and blend trees store this index rather than the id. -1 means the
// controller has no such id.
int AnimatorController::ParameterIndex(int id) const {
  for (std::size_t i = 0; i < parameterIds_.size(); ++i)
    if (parameterIds_[i] == id) return static_cast<int>(i);
  return -1;
}

// Goes through the id and compares no names, which is why Parameter() refuses two names that share
// an id.
int AnimatorController::FindParameter(std::string_view name) const {
  return ParameterIndex(AnimatorParameterId(name));
}

int AnimatorController::FindClip(std::string_view name) const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Gives the indices into transitions_ that apply to a state, in the order BuildOrder() laid down.
// An index outside the list, such as the -1 an Animator holds before it enters a state, gives an
// empty span. The span points into the controller's own storage, so the controller must outlive
// it.
std::span<const int> AnimatorController::TransitionOrder(int state) const {
  if (state < 0 || state >= static_cast<int>(order_.size())) return {};
  return order_[static_cast<std::size_t>(state)];
}

namespace {

// Stands for every state in a transition's "from". State() refuses it as a state name, so a
// reference to it has only one meaning.
constexpr std::string_view kAnyStateName = "Any";

// Built with append: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string(...).
std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append("'").append(s).append("'");
  return out;
}

// %g drops trailing zeros, so a message shows 0.5 where std::to_string would give 0.500000. Its
// longest output fits well within the buffer.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

struct ModeName {
  std::string_view name;
  ConditionMode mode;
};
// The spellings accepted in a condition's "mode". A new mode needs an entry here, a decision in
// ModeFits() and a place in the list of modes in Condition()'s message.
constexpr ModeName kModes[] = {
    {"true", ConditionMode::True},           {"false", ConditionMode::False},
    {"trigger", ConditionMode::Trigger},     {"greater", ConditionMode::Greater},
    {"less", ConditionMode::Less},           {"equals", ConditionMode::Equals},
    {"notEquals", ConditionMode::NotEquals},
};

bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return mode == ConditionMode::True || mode == ConditionMode::False;
    case AnimatorParameterType::Trigger:
      return mode == ConditionMode::Trigger;
    case AnimatorParameterType::Int:
    case AnimatorParameterType::Float:
      // Numbers are handled by exclusion: a mode added to the enum is accepted for int and float
      // parameters unless it is ruled out here. Equals and NotEquals apply to floats as well as
      // ints.
      return mode != ConditionMode::True && mode != ConditionMode::False &&
             mode != ConditionMode::Trigger;
  }
  return false;
}

}  // namespace

// Builds a controller from parsed JSON, stopping at the first fault. Every check names its
// entry ("clip 'Walk' event 1", "transition 3 (Idle -> Run) condition 0") after the source.
class ControllerParser {
 public:
  // The controller is filled in place while parsing and handed out only if everything passed. Its
  // source is set first because Fail() starts each message with it. The operations list is held by
  // reference, so it must outlive the parser.
  ControllerParser(std::string source, const std::vector<std::string>& knownOperations)
      : known_(knownOperations), c_(std::make_shared<AnimatorController>()) {
    c_->source_ = std::move(source);
  }

  // Good for one call per parser, since success moves the controller out and failure moves the
  // message out.
  ControllerLoadResult Parse(std::string_view text) {
    Json root;
    // Syntax errors arrive as exceptions and become a failed result here. Later checks test a
    // value's type before reading it, because the library throws when a value is read as the wrong
    // type.
    try {
      root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
      return ControllerLoadResult::Fail(c_->source_ + ": not valid JSON: " + e.what());
    }
    if (!Build(root)) return ControllerLoadResult::Fail(std::move(error_));
    return ControllerLoadResult::Ok(std::move(c_));
  }

 private:
  // Always returns false, so a check can end with "return Fail(...)" or "ok || Fail(...)". A
  // second call would overwrite the message, so callers must return at once for the first fault to
  // be the one reported.
  bool Fail(const std::string& entry, const std::string& problem) {
    error_ = c_->source_ + ": " + entry + ": " + problem;
    return false;
  }

  // Must run before fields are looked up: find() on a list or a number just reports nothing found,
  // and the message would then be "missing 'name'" instead of "expected an object".
  bool Object(const Json& obj, const std::string& entry) {
    return obj.is_object() || Fail(entry, "expected an object");
  }
  // Unknown fields fail, so that a misspelt optional field is not silently ignored.
  bool Keys(const Json& obj, const std::string& entry,
            std::initializer_list<std::string_view> allowed) {
    // Checks the type itself, so callers that start with Keys() need no separate Object() call.
    if (!Object(obj, entry)) return false;
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        return Fail(entry, "unknown field " + Quote(it.key()));
    return true;
  }

  // Optional fields keep `out` when absent; required ones fail.
  bool Number(const Json& obj, const char* key, const std::string& entry, float& out,
              bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(entry, "missing " + Quote(key)) : true;
    if (!it->is_number() || !std::isfinite(it->get<double>()))
      return Fail(entry, Quote(key) + " must be a number");
    out = it->get<float>();
    return true;
  }
  bool Bool(const Json& obj, const char* key, const std::string& entry, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(entry, Quote(key) + " must be true or false");
    out = it->get<bool>();
    return true;
  }
  // Has no optional form: an absent, empty or non-string field fails. The optional "defaultState"
  // is therefore read directly in Build().
  bool String(const Json& obj, const char* key, const std::string& entry, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return Fail(entry, "missing " + Quote(key));
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
      return Fail(entry, Quote(key) + " must be a non-empty string");
    out = it->get<std::string>();
    return true;
  }
  bool Array(const Json& obj, const char* key, const std::string& entry, const Json*& out,
             bool required) {
    // Gives `out` a valid list even when the field is absent, so callers loop over it without a
    // null check. It is static because the pointer is used after this method returns; otherwise
    // the pointer leads into the parsed root, which Parse() keeps alive throughout.
    static const Json kEmpty = Json::array();
    auto it = obj.find(key);
    out = &kEmpty;
    if (it == obj.end()) return required ? Fail(entry, "missing " + Quote(key)) : true;
    if (!it->is_array()) return Fail(entry, Quote(key) + " must be a list");
    out = &*it;
    return true;
  }

  // The order of the sections matters, because names are turned into indices as they are read:
  // blend trees look up parameters and clips, and transitions look up states and parameters. The
  // order of the fields in the JSON does not matter.
  bool Build(const Json& root) {
    if (!Keys(root, "controller", {"parameters", "clips", "states", "defaultState", "transitions"}))
      return false;
    const Json *params, *clips, *states, *transitions;
    // The shape of all four lists is checked before any entry is read. Without "parameters" or
    // "transitions" the controller simply has none, while "clips" and "states" must be present.
    if (!Array(root, "parameters", "controller", params, false) ||
        !Array(root, "clips", "controller", clips, true) ||
        !Array(root, "states", "controller", states, true) ||
        !Array(root, "transitions", "controller", transitions, false))
      return false;
    for (std::size_t i = 0; i < params->size(); ++i)
      if (!Parameter((*params)[i], i)) return false;
    for (std::size_t i = 0; i < clips->size(); ++i)
      if (!Clip((*clips)[i], i)) return false;
    if (states->empty()) return Fail("controller", "needs at least one state");
    for (std::size_t i = 0; i < states->size(); ++i)
      if (!State((*states)[i], i)) return false;
    // Can be resolved only once the states are stored. When the field is absent, defaultState_
    // keeps its initial value.
    if (auto it = root.find("defaultState"); it != root.end()) {
      if (!it->is_string()) return Fail("defaultState", "must be a state name");
      c_->defaultState_ = c_->FindState(it->get<std::string>());
      if (c_->defaultState_ < 0)
        return Fail("defaultState", "unknown state " + Quote(it->get<std::string>()));
    }
    for (std::size_t i = 0; i < transitions->size(); ++i)
      if (!Transition((*transitions)[i], i)) return false;
    // Comes last because it needs the final states and transitions.
    BuildOrder();
    return true;
  }

  // Messages name the entry by position until its name is known, then by name: "parameter 2"
  // becomes "parameter 'speed'". That is why the name is read before Keys() runs. Clip() and
  // State() work the same way.
  bool Parameter(const Json& j, std::size_t index) {
    std::string entry = "parameter " + std::to_string(index);
    AnimatorParameter p;
    if (!Object(j, entry) || !String(j, "name", entry, p.name)) return false;
    entry = "parameter " + Quote(p.name);
    if (!Keys(j, entry, {"name", "type", "default"})) return false;
    std::string type;
    if (!String(j, "type", entry, type)) return false;
    if (type == "bool")
      p.type = AnimatorParameterType::Bool;
    else if (type == "trigger")
      p.type = AnimatorParameterType::Trigger;
    else if (type == "int")
      p.type = AnimatorParameterType::Int;
    else if (type == "float")
      p.type = AnimatorParameterType::Float;
    else
      return Fail(entry, "type must be bool, trigger, int or float, not " + Quote(type));
    p.id = AnimatorParameterId(p.name);
    for (const auto& other : c_->parameters_) {
      // Tested before the id, since equal names also have equal ids and would otherwise be
      // reported as a collision.
      if (other.name == p.name) return Fail(entry, "defined twice");
      // With two equal ids, ParameterIndex() would return the first match and the second parameter
      // could not be reached.
      if (other.id == p.id)
        return Fail(entry,
                    "its id collides with parameter " + Quote(other.name) + "; rename one of them");
    }
    if (auto it = j.find("default"); it != j.end()) {
      const Json& d = *it;
      switch (p.type) {
        case AnimatorParameterType::Bool:
          if (!d.is_boolean()) return Fail(entry, "default must be true or false");
          // Bools live in the integer slot as 0 or 1, the form in which Animator keeps its values.
          p.defaultInt = d.get<bool>() ? 1 : 0;
          break;
        case AnimatorParameterType::Trigger:
          return Fail(entry, "a trigger has no default");
        case AnimatorParameterType::Int:
          // A value written as 3.0 is refused, because the JSON library stores it as a
          // floating-point number. The reverse is allowed: a float parameter accepts a default of
          // 3.
          if (!d.is_number_integer()) return Fail(entry, "default must be an integer");
          p.defaultInt = d.get<int>();
          break;
        case AnimatorParameterType::Float:
          if (!d.is_number()) return Fail(entry, "default must be a number");
          p.defaultFloat = d.get<float>();
          break;
      }
    }
    // Both vectors must grow together, as an index found in parameterIds_ is used in parameters_.
    c_->parameterIds_.push_back(p.id);
    c_->parameters_.push_back(std::move(p));
    return true;
  }

  bool Clip(const Json& j, std::size_t index) {
    std::string entry = "clip " + std::to_string(index);
    AnimationClip clip;
    if (!Object(j, entry) || !String(j, "name", entry, clip.name)) return false;
    entry = "clip " + Quote(clip.name);
    if (!Keys(j, entry, {"name", "length", "loop", "rootMotionSpeed", "events"})) return false;
    if (c_->FindClip(clip.name) >= 0) return Fail(entry, "defined twice");
    if (!Number(j, "length", entry, clip.length, true)) return false;
    // Animator measures time in clip lengths, which has no meaning for a clip of length 0.
    if (!(clip.length > 0)) return Fail(entry, "length must be above 0 seconds");
    if (!Bool(j, "loop", entry, clip.loop)) return false;
    if (!Number(j, "rootMotionSpeed", entry, clip.rootMotionSpeed, false)) return false;
    const Json* events;
    if (!Array(j, "events", entry, events, false)) return false;
    for (std::size_t e = 0; e < events->size(); ++e) {
      const Json& ej = (*events)[e];
      std::string eventEntry = entry + " event " + std::to_string(e);
      AnimationEvent ev;
      if (!Object(ej, eventEntry) || !String(ej, "operation", eventEntry, ev.operation))
        return false;
      eventEntry += " (" + Quote(ev.operation) + ")";
      if (!Keys(ej, eventEntry, {"time", "operation"})) return false;
      if (!Number(ej, "time", eventEntry, ev.time, true)) return false;
      // Both ends are allowed: in a clip of 1.2 s, events at 0 and at 1.2 pass and one at 1.3
      // fails. Time and length go through the same conversion to float, so equal numbers in the
      // content compare equal here.
      if (ev.time < 0 || ev.time > clip.length)
        return Fail(eventEntry, "time " + Num(ev.time) + " s is outside the clip (0.." +
                                    Num(clip.length) + " s)");
      // An empty list of known operations turns this check off, so a caller without the list can
      // still load a controller.
      if (!known_.empty() && std::find(known_.begin(), known_.end(), ev.operation) == known_.end())
        return Fail(eventEntry, "unknown operation " + Quote(ev.operation));
      clip.events.push_back(std::move(ev));
    }
    // Content may list events in any order. The stable sort keeps events with the same time in the
    // order they were written, and sorting after the loop lets messages count events by their
    // written position.
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    c_->clips_.push_back(std::move(clip));
    return true;
  }

  // Finds only clips already stored, so it relies on Build() reading the clips before the states.
  bool ClipRef(const Json& j, const std::string& entry, int& out) {
    std::string name;
    if (!String(j, "clip", entry, name)) return false;
    out = c_->FindClip(name);
    if (out < 0) return Fail(entry, "unknown clip " + Quote(name));
    return true;
  }

  bool State(const Json& j, std::size_t index) {
    std::string entry = "state " + std::to_string(index);
    AnimatorState s;
    if (!Object(j, entry) || !String(j, "name", entry, s.name)) return false;
    entry = "state " + Quote(s.name);
    if (!Keys(j, entry, {"name", "clip", "blendTree", "speed"})) return false;
    if (s.name == kAnyStateName) return Fail(entry, "'Any' is reserved for transitions");
    // The state being read is not stored until the end of this method, so it cannot match itself.
    if (c_->FindState(s.name) >= 0) return Fail(entry, "defined twice");
    if (!Number(j, "speed", entry, s.speed, false)) return false;
    if (s.speed < 0) return Fail(entry, "speed must not be negative");
    const bool hasClip = j.contains("clip"), hasTree = j.contains("blendTree");
    // Equal flags mean both fields are present or neither is, and both cases fail.
    if (hasClip == hasTree) return Fail(entry, "needs either 'clip' or 'blendTree'");
    if (hasClip) {
      if (!ClipRef(j, entry, s.clip)) return false;
      // The state carries its own loop flag, so a single clip and a blend tree can be read the
      // same way.
      s.loop = c_->clips_[static_cast<std::size_t>(s.clip)].loop;
    } else if (!BlendTree(j["blendTree"], entry + " blendTree", s)) {
      return false;
    }
    c_->states_.push_back(std::move(s));
    return true;
  }

  bool BlendTree(const Json& j, const std::string& entry, AnimatorState& s) {
    if (!Keys(j, entry, {"parameter", "children"})) return false;
    std::string param;
    if (!String(j, "parameter", entry, param)) return false;
    s.blendParameter = c_->FindParameter(param);
    if (s.blendParameter < 0) return Fail(entry, "unknown parameter " + Quote(param));
    const auto& p = c_->parameters_[static_cast<std::size_t>(s.blendParameter)];
    if (p.type != AnimatorParameterType::Float)
      return Fail(entry, "blends on a float parameter, and " + Quote(param) + " is " +
                             std::string(AnimatorParameterTypeName(p.type)));
    const Json* children;
    if (!Array(j, "children", entry, children, true)) return false;
    if (children->empty()) return Fail(entry, "needs at least one child");
    for (std::size_t i = 0; i < children->size(); ++i) {
      std::string childEntry = entry + " child " + std::to_string(i);
      const Json& cj = (*children)[i];
      if (!Keys(cj, childEntry, {"threshold", "clip"})) return false;
      BlendTreeChild child;
      if (!Number(cj, "threshold", childEntry, child.threshold, true) ||
          !ClipRef(cj, childEntry, child.clip))
        return false;
      // Thresholds must rise strictly: 0, 2, 5 passes, while 0, 2, 2 fails at child 2. Neighbours
      // therefore always lie a real distance apart. The first child has nothing to be compared
      // with.
      if (!s.blend.empty() && child.threshold <= s.blend.back().threshold)
        return Fail(childEntry, "thresholds must increase");
      const bool loop = c_->clips_[static_cast<std::size_t>(child.clip)].loop;
      // The first child decides whether the state loops and the others must agree, because the
      // state has a single loop flag.
      if (i == 0)
        s.loop = loop;
      else if (loop != s.loop)
        return Fail(childEntry, "blended clips must all loop or all not");
      s.blend.push_back(child);
    }
    return true;
  }

  // Accepts 'Any' for either end of a transition; Transition() then refuses it as a target. The
  // name is handed back along with the index.
  bool StateRef(const Json& j, const char* key, const std::string& entry, int& out,
                std::string& name) {
    if (!String(j, key, entry, name)) return false;
    if (name == kAnyStateName) {
      out = AnimatorTransition::kAnyState;
      return true;
    }
    out = c_->FindState(name);
    if (out < 0) return Fail(entry, "unknown state " + Quote(name));
    return true;
  }

  bool Transition(const Json& j, std::size_t index) {
    std::string entry = "transition " + std::to_string(index);
    AnimatorTransition t;
    std::string fromName, toName;
    if (!Object(j, entry)) return false;
    // Names first, so that every later message says which transition it is about.
    if (j.contains("from") && j["from"].is_string()) fromName = j["from"].get<std::string>();
    if (j.contains("to") && j["to"].is_string()) toName = j["to"].get<std::string>();
    // Gives "transition 3 (Idle -> Run)". A name that is absent or not a string leaves its side
    // blank, and StateRef() then reports that field.
    if (!fromName.empty() || !toName.empty()) entry += " (" + fromName + " -> " + toName + ")";
    // Runs before Keys(), so a misspelt "from" is reported as missing rather than as an unknown
    // field.
    if (!StateRef(j, "from", entry, t.from, fromName)) return false;
    if (!StateRef(j, "to", entry, t.to, toName)) return false;
    if (!Keys(j, entry,
              {"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
               "canTransitionToSelf"}))
      return false;
    if (t.to == AnimatorTransition::kAnyState) return Fail(entry, "cannot lead to 'Any'");
    // Writing an exit time is enough to switch it on. An explicit "hasExitTime" overrides this in
    // either direction, because Bool() changes the flag only when the field is present. With
    // "hasExitTime" true and no "exitTime", the default time stands.
    t.hasExitTime = j.contains("exitTime");
    if (!Bool(j, "hasExitTime", entry, t.hasExitTime) ||
        !Number(j, "exitTime", entry, t.exitTime, false) ||
        !Number(j, "duration", entry, t.duration, false) ||
        !Bool(j, "canTransitionToSelf", entry, t.canTransitionToSelf))
      return false;
    if (t.exitTime < 0) return Fail(entry, "exitTime must not be negative");
    if (t.duration < 0) return Fail(entry, "duration must not be negative");
    if (t.canTransitionToSelf && t.from != AnimatorTransition::kAnyState)
      return Fail(entry, "canTransitionToSelf applies to transitions from 'Any' only");
    const Json* conditions;
    if (!Array(j, "conditions", entry, conditions, false)) return false;
    for (std::size_t i = 0; i < conditions->size(); ++i) {
      AnimatorCondition cond;
      if (!Condition((*conditions)[i], entry + " condition " + std::to_string(i), cond))
        return false;
      t.conditions.push_back(cond);
    }
    // Without either it would fire every step and the state could never be left.
    if (t.conditions.empty() && !t.hasExitTime)
      return Fail(entry, "needs a condition or an exit time");
    // Any fault ends the load, so a transition's index here equals its position in the JSON list
    // and matches the number used in messages.
    c_->transitions_.push_back(std::move(t));
    return true;
  }

  bool Condition(const Json& j, const std::string& entry, AnimatorCondition& out) {
    if (!Keys(j, entry, {"parameter", "mode", "value"})) return false;
    std::string param, mode;
    if (!String(j, "parameter", entry, param) || !String(j, "mode", entry, mode)) return false;
    out.parameter = c_->FindParameter(param);
    if (out.parameter < 0) return Fail(entry, "unknown parameter " + Quote(param));
    const auto* m = std::find_if(std::begin(kModes), std::end(kModes),
                                 [&](const ModeName& n) { return n.name == mode; });
    if (m == std::end(kModes))
      return Fail(entry, "unknown mode " + Quote(mode) +
                             " (true, false, trigger, greater, less, equals, notEquals)");
    out.mode = m->mode;
    const auto& p = c_->parameters_[static_cast<std::size_t>(out.parameter)];
    if (!ModeFits(out.mode, p.type))
      return Fail(entry, "mode " + Quote(mode) + " does not apply to " +
                             std::string(AnimatorParameterTypeName(p.type)) + " parameter " +
                             Quote(param));
    // Bool and trigger modes say everything by themselves, so a "value" beside them is refused
    // rather than ignored. Int and float modes need one.
    const bool compares =
        p.type == AnimatorParameterType::Int || p.type == AnimatorParameterType::Float;
    auto value = j.find("value");
    if (!compares) {
      if (value != j.end()) return Fail(entry, "mode " + Quote(mode) + " takes no value");
      return true;
    }
    if (value == j.end()) return Fail(entry, "missing 'value'");
    if (p.type == AnimatorParameterType::Int ? !value->is_number_integer() : !value->is_number())
      return Fail(entry, std::string("'value' must be ") +
                             (p.type == AnimatorParameterType::Int ? "an integer" : "a number"));
    out.threshold = value->get<float>();
    // Ints keep an exact copy beside the float threshold, since a float cannot hold every large
    // integer: 16777217 would turn into 16777216.
    if (p.type == AnimatorParameterType::Int) out.intThreshold = value->get<int>();
    return true;
  }

  // Lists for each state the transitions from 'Any' first, then the state's own, both in written
  // order. With 0: Idle -> Run, 1: Any -> Hit and 2: Idle -> Sit, Idle gets 1, 0, 2 and Run gets
  // 1. A transition from 'Any' is also listed for the state it leads to, so whoever walks the list
  // must honour canTransitionToSelf.
  void BuildOrder() {
    // One list per state, empty where nothing applies, so the size TransitionOrder() checks
    // against is the number of states.
    c_->order_.assign(c_->states_.size(), {});
    for (std::size_t s = 0; s < c_->states_.size(); ++s) {
      auto& order = c_->order_[s];
      for (std::size_t t = 0; t < c_->transitions_.size(); ++t)
        if (c_->transitions_[t].from == AnimatorTransition::kAnyState)
          order.push_back(static_cast<int>(t));
      for (std::size_t t = 0; t < c_->transitions_.size(); ++t)
        if (c_->transitions_[t].from == static_cast<int>(s)) order.push_back(static_cast<int>(t));
    }
  }

  const std::vector<std::string>& known_;
  std::shared_ptr<AnimatorController> c_;
  std::string error_;
};

// Works on text alone; the source name serves only to label messages and the controller. The
// parser lasts just for this statement, so holding the operations by reference is enough.
ControllerLoadResult ParseAnimatorController(std::string_view jsonText, std::string sourceName,
                                             const std::vector<std::string>& knownOperations) {
  return ControllerParser(std::move(sourceName), knownOperations).Parse(jsonText);
}

// Uses the path as the source name, so read and parse failures alike begin with the file.
ControllerLoadResult LoadAnimatorController(const std::filesystem::path& file,
                                            const std::vector<std::string>& knownOperations) {
  auto text = ReadWholeFile(file);
  if (!text) return ControllerLoadResult::Fail(file.string() + ": cannot read the file");
  return ParseAnimatorController(*text, file.string(), knownOperations);
}

}  // namespace engine
