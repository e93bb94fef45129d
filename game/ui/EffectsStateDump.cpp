/*
 * Builds one "effects" entry from the live outlines, the faded scenery and the player's FadeCheck.
 */
#include "game/ui/EffectsStateDump.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/core/ReferenceManager.h"
#include "game/ui/AnimateOutline.h"
#include "game/ui/FadeCheck.h"
#include "game/ui/ObjectFade.h"

namespace fairground {

void EffectsStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  nlohmann::json outlined = nlohmann::json::array(), faded = nlohmann::json::array();
  for (AnimateOutline* a : engine.FindObjectsOfType<AnimateOutline>())
    if (a->isActiveAndEnabled()) {
      // Parts share names ("Log 1"): the tree's name goes first.
      const engine::GameObject& part = a->gameObject();
      std::string name;
      // A part "Log 1" under "Tree" is listed as "Tree/Log 1"; a part without a parent keeps its
      // bare name.
      if (part.parent()) name.append(part.parent()->name()).append("/");
      name.append(part.name());
      outlined.push_back({{"name", std::move(name)}, {"num", a->num}});
    }
  for (ObjectFade* f : engine.FindObjectsOfType<ObjectFade>())
    if (f->faded) faded.push_back(f->gameObject().name());
  // Stays null without a player, a FadeCheck or a hit so far. FadeCheck keeps its last hit when
  // the ray misses, so this name can be older than the current frame.
  nlohmann::json hit = nullptr;
  if (const ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->player)
    if (const FadeCheck* check = refs->player->GetComponent<FadeCheck>(); check && check->objectHit)
      hit = check->objectHit->name();
  // The entry is written even when both lists are empty.
  dump["effects"] = {
      {"outlined", std::move(outlined)}, {"faded", std::move(faded)}, {"viewHit", hit}};
}

}  // namespace fairground
