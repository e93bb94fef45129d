/*
 * Fills the caller's JSON object with the park's state, one top-level key for each kind of thing.
 * DumpPark reads scene objects through the engine and the two managers through their instances,
 * and the small helpers above it shape single objects. Nothing is kept between calls. A reader of
 * the dump must expect some keys to be missing: avatar, camera, the two UI keys, trees and
 * treeRegions appear only when their source exists, while sites and establishments are written
 * even when empty.
 */
#include "app/headless/ParkDump.h"

#include <cmath>

#include "app/headless/SimAvatar.h"
#include "app/headless/StateDump.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/player/BasicBehaviour.h"
#include "game/player/MoveBehaviour.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeRegionChecker.h"

namespace fairground::sim {

namespace {

nlohmann::json Position(const engine::GameObject& o) {
  engine::Vec3 p = o.transform().position();
  return {RoundForDump(p.x), RoundForDump(p.y), RoundForDump(p.z)};
}

// Each component is optional: without it its keys are left out rather than written as zero or
// false, so a reader can tell "not there" from "standing still".
nlohmann::json Avatar(engine::GameObject& avatar) {
  nlohmann::json a;
  a["name"] = avatar.name();
  a["position"] = Position(avatar);
  a["yaw"] = RoundForDump(avatar.transform().eulerAngles().y);
  if (auto* move = avatar.GetComponent<MoveBehaviour>()) {
    a["playerMoving"] = move->playerMoving;
    a["runSpeed"] = move->runSpeed;
  }
  if (auto* basic = avatar.GetComponent<BasicBehaviour>()) a["stopPlayer"] = basic->stopPlayer;
  if (auto* anim = avatar.GetComponent<engine::Animator>()) {
    // Pairs that start with a string make nlohmann::json build an object here, not an array of
    // arrays.
    a["animation"] = {{"state", std::string(anim->currentStateName())},
                      {"Speed", RoundForDump(anim->GetFloat("Speed"))},
                      {"takeAxe", anim->GetBool("takeAxe")},
                      {"hitNow", anim->GetBool("hitNow")}};
  }
  return a;
}

// Counts the bricks that show in the scene. Empty slots and switched-off bricks do not count: a
// pile of five with one null slot and two inactive bricks gives 2. Without a collection area the
// answer is 0.
int ActiveBricks(const DonePropertyHandler& dph) {
  auto* area = dph.gameObject().GetComponentInChildren<CollectionAreaScript>(true);
  if (!area) return 0;
  int n = 0;
  for (const auto& brick : area->cashObjectsFromPile)
    if (brick && brick->activeInHierarchy()) ++n;
  return n;
}

}  // namespace

void DumpPark(engine::Engine& engine, nlohmann::json& dump) {
  if (engine::GameObject* avatar = ActiveAvatar(engine)) dump["avatar"] = Avatar(*avatar);
  if (auto* refs = ReferenceManager::Instance(); refs && refs->playerCam)
    dump["camera"] = {{"position", Position(*refs->playerCam)},
                      {"yaw", RoundForDump(refs->playerCam->transform().eulerAngles().y)}};

  // Starts as an explicit array so that a park without sites dumps [] and not null.
  nlohmann::json sites = nlohmann::json::array();
  for (PropertyBase* site : engine.FindObjectsOfType<PropertyBase>(true))
    sites.push_back({{"name", site->gameObject().name()},
                     {"active", site->gameObject().activeInHierarchy()},
                     {"buildCost", RoundForDump(site->buildCost)},
                     {"buildCostTemp", RoundForDump(site->buildCostTemp)}});
  dump["sites"] = std::move(sites);

  nlohmann::json places = nlohmann::json::array();
  for (DonePropertyHandler* dph : engine.FindObjectsOfType<DonePropertyHandler>(true))
    places.push_back({{"name", dph->gameObject().name()},
                      {"active", dph->gameObject().activeInHierarchy()},
                      {"level", dph->currentPropertyLevel},
                      {"cashProduced", RoundForDump(dph->cashProduced)},
                      {"activeBricks", ActiveBricks(*dph)}});
  dump["establishments"] = std::move(places);

  if (auto* ui = UIManager::Instance()) {
    // A canvas without a fill bar still reports its active flag, with fill as 0.0.
    if (ui->progressCanvas)
      dump["progressBar"] = {{"active", ui->progressCanvas->activeInHierarchy()},
                             {"fill", ui->fillBar ? RoundForDump(ui->fillBar->fillAmount()) : 0.0}};
    if (ui->outOfCash) dump["outOfCashPanel"] = ui->outOfCash->activeInHierarchy();
  }

  nlohmann::json trees = nlohmann::json::array();
  for (TreeClass* tree : engine.FindObjectsOfType<TreeClass>(true))
    trees.push_back({{"name", tree->gameObject().name()},
                     {"position", Position(tree->gameObject())},
                     {"partsRemaining", tree->partsRemaining},
                     {"isTreeActive", tree->isTreeActive}});
  // Unlike the sites, an empty list writes no key at all.
  if (!trees.empty()) dump["trees"] = std::move(trees);

  nlohmann::json regions = nlohmann::json::array();
  for (TreeRegionChecker* region : engine.FindObjectsOfType<TreeRegionChecker>(true)) {
    int standing = 0;
    // A tree stands while it has parts left; isTreeActive is not asked. Null entries and objects
    // without a TreeClass are passed over, so parts of 3, 0 and 1 plus a null entry give 2.
    for (const auto& t : region->treeList)
      if (t)
        if (auto* tc = t->GetComponent<TreeClass>(); tc && tc->partsRemaining > 0) ++standing;
    regions.push_back({{"name", region->gameObject().name()}, {"standing", standing}});
  }
  if (!regions.empty()) dump["treeRegions"] = std::move(regions);
}

}  // namespace fairground::sim
