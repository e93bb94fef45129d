// The game describes its own state: each subsystem writes the fields it owns into one JSON
// object, through StateDumpPart, and StateDump puts the parts together (GameHost lists the game's
// parts). The runner prints it and the tests read it, so neither works out a game rule again. Every
// field is listed in docs/sim.md; a part never renames or drops one, because scenario checks read
// them.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace fairground {

// Rounded to thousandths for the output, and never "-0", so dumps compare as text.
inline double RoundForDump(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;
}
// The object's world position as [x, y, z], rounded.
nlohmann::json DumpPosition(const engine::GameObject& object);

class StateDumpPart {
 public:
  virtual ~StateDumpPart() = default;
  // Adds this subsystem's fields to `dump`. Reads only: a dump changes nothing in the game.
  virtual void WriteState(engine::Engine& engine, nlohmann::json& dump) const = 0;
};

class StateDump {
 public:
  void Add(std::unique_ptr<StateDumpPart> part) { parts_.push_back(std::move(part)); }
  // Which parts a caller wants written; every part when empty.
  using PartFilter = std::function<bool(const StateDumpPart&)>;
  // {"dump": label, "frame", "scene", then every part's fields} (of the parts `keep` keeps; a
  // caller that reads only a few fields spares the others' cost).
  nlohmann::json Write(engine::Engine& engine, const std::string& label,
                       const PartFilter& keep = {}) const;

 private:
  std::vector<std::unique_ptr<StateDumpPart>> parts_;
};

}  // namespace fairground
