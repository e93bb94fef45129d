// Reference remapping for template copies.
#include "engine/core/Object.h"

#include <algorithm>

namespace engine {

namespace {
thread_local CloneContext* g_activeClone = nullptr;
}

// Contexts nest: each remembers the one it replaces and its destructor puts that back, so they
// must end in reverse order of creation.
CloneContext::CloneContext() : previous_(g_activeClone) { g_activeClone = this; }

CloneContext::~CloneContext() {
  // The Refs outlive the copy; they must not call back into it.
  for (RefBase* ref : refs_) ref->tracker_ = nullptr;
  g_activeClone = previous_;
}

CloneContext* CloneContext::Active() { return g_activeClone; }

void CloneContext::Track(RefBase* ref) {
  ref->tracker_ = this;
  refs_.push_back(ref);
}

void CloneContext::Untrack(RefBase* ref) {
  // The order of refs_ carries no meaning, so the last entry fills the gap and nothing shifts.
  auto it = std::find(refs_.rbegin(), refs_.rend(), ref);
  if (it == refs_.rend()) return;
  *it = refs_.back();
  refs_.pop_back();
}

void CloneContext::Remap() {
  std::sort(map_.begin(), map_.end(),
            [](const Pair& a, const Pair& b) { return a.original < b.original; });
  // Targets that were not copied are missing from map_, and their Refs stay as they are. Reset
  // does not touch refs_, so the loop may run over it.
  for (RefBase* ref : refs_) {
    Object* target = ref->RawObject();
    if (!target) continue;
    auto it = std::lower_bound(map_.begin(), map_.end(), target,
                               [](const Pair& p, const Object* o) { return p.original < o; });
    if (it != map_.end() && it->original == target) ref->Reset(it->copy);
  }
}

}  // namespace engine
