#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

namespace {

// Swap with the last and pop: order does not matter for these lists.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.rbegin(), list.rend(), item);
  if (it == list.rend()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

// Cameras keep their order: Camera::main() takes the first.
void RenderRegistry::Remove(Camera& camera) { std::erase(cameras_, &camera); }

void RenderRegistry::Remove(MeshRenderer& renderer) { SwapRemove(renderers_, &renderer); }

void RenderRegistry::Remove(ParticleEffect& effect) { SwapRemove(effects_, &effect); }

void RenderRegistry::Remove(DrawPreparer& preparer) { SwapRemove(preparers_, &preparer); }

void RenderRegistry::PrepareDraw() {
  for (DrawPreparer* p : preparers_) p->PrepareDraw();
}

}  // namespace engine
