// A tree of the park: cut part by part with the axe for cash, then felled until it regrows.
// Its cut stage is kept by the tree registry, so a half-cut tree is still half cut after a
// restart.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace engine {
class Collider;
}

namespace fairground {

class TreeRegionChecker;

class TreeClass : public engine::Component {
 public:
  using Obj = engine::Ref<engine::GameObject>;

  // Standing parts; the one cut next is always the last entry.
  std::vector<Obj> treeParts;
  std::vector<engine::Vec3> startPosesOfTreeParts;
  TreeType treeType = TreeType::_3stagedTree;
  int partsRemaining = 0;
  int earningFromOnePart = 40;
  bool isTreeActive = false;
  int indexInTreesHandlerList = -1;
  Obj shadowObj;
  engine::Ref<TreeRegionChecker> regionCheckerScript;
  // Every part, as the tree stood at its first activation: what cuts take away and regrowth
  // brings back.
  std::vector<Obj> dummyPartsList;
  Obj _partToCut;

  int IndexInTreesHandlerList() const { return indexInTreesHandlerList; }
  void IndexInTreesHandlerList(int index) { indexInTreesHandlerList = index; }
  // 3 for a 3-stage tree, 2 for a 2-stage tree.
  int FullStage() const { return treeType == TreeType::_3stagedTree ? 3 : 2; }
  // Standing: from its activation with parts left until its last part is cut, and again once
  // its region regrows it. What regrowth, the runner and the dump all count.
  bool IsStanding() const { return isTreeActive; }

  void Awake() override;
  void OnEnable() override;

  // One landed swing: takes the top part off, stores the new stage, pays after the logs settle.
  void CutTheTree();
  void ResetPartsPoses();
  void RemoveRigidBodies();
  // The trigger the avatar's detectors and the build sites meet.
  engine::Collider* OwnCollider() const;

  // Part physics: a body that may only move up and down (settling logs), or a free one (the
  // last log sinking through the ground); and taking it away again.
  static void GiveVerticalBody(engine::GameObject& part);
  static void GiveFreeBody(engine::GameObject& part);
  static void RemoveBody(engine::GameObject& part);
  static void SetPartCollider(engine::GameObject& part, bool enabled);

 private:
  engine::Routine AfterSpawn();
  engine::Routine CutAndSinkTree();
  engine::Routine ShowAdfterTreeCut();
  void PayThePart(const Obj& cutPart);
  void SpawnCashBurst();
  void SetOwnCollider(bool enabled);
};

}  // namespace fairground
