/*
 * Assembles one JSON object from a few common fields and whatever the registered parts add to it.
 */
#include "game/core/StateDump.h"

#include "engine/core/Engine.h"

namespace fairground {

nlohmann::json DumpPosition(const engine::GameObject& object) {
  const engine::Vec3 p = object.transform().position();
  return {RoundForDump(p.x), RoundForDump(p.y), RoundForDump(p.z)};
}

nlohmann::json StateDump::Write(engine::Engine& engine, const std::string& label,
                                const PartFilter& keep) const {
  nlohmann::json dump;
  dump["dump"] = label;
  dump["frame"] = engine.clock().frameCount();
  engine::Scene* scene = engine.activeScene();
  dump["scene"] = scene ? scene->name() : "";
  // Parts run in the order they were added, so a later part assigning the same key would replace
  // the earlier value.
  for (const auto& part : parts_)
    if (!keep || keep(*part)) part->WriteState(engine, dump);
  return dump;
}

}  // namespace fairground
