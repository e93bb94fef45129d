#include "game/trees/TreeExistenceChecker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/building/PropertyBase.h"
#include "game/core/GameTags.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeTags.h"

namespace fairground {

void TreeExistenceChecker::OnTriggerEnter(engine::Collider& other) {
  if (once) return;  // released: nothing locks the site again
  engine::GameObject* body = TaggedBody(other, tags::kTree);
  if (!body) return;
  // A cut switches the tree's collider off and on again: that re-entry is not a new tree.
  if (TreeClass* tree = body->GetComponentInParent<TreeClass>();
      tree && std::find(treesPresent.begin(), treesPresent.end(), tree) == treesPresent.end())
    treesPresent.push_back(tree);
  treeExists = true;
}

void TreeExistenceChecker::OnTriggerStay(engine::Collider& other) {
  if (!once && checkTreeNow && TaggedBody(other, tags::kTree)) treeExists = true;
}

void TreeExistenceChecker::OnTriggerExit(engine::Collider& other) {
  if (!once && TaggedBody(other, tags::kTree)) treeExists = false;
}

void TreeExistenceChecker::Update() {
  if (!checkTreeNow || once) return;
  stillTrees = false;
  for (const auto& tree : treesPresent) {
    if (tree && tree->partsRemaining > 0) {
      stillTrees = true;
      return;
    }
  }
  once = true;
  // The felled trees stay out of the way of the establishment for good.
  for (const auto& tree : treesPresent)
    if (tree)
      if (auto* own = tree->OwnCollider()) own->SetEnabled(false);
  treeExists = false;
  if (auto* site = gameObject().GetComponent<PropertyBase>()) site->PropertybaseMainFunc();
}

}  // namespace fairground
