/*
 * Fills a square grid with count renderers that share eight materials; kind, size, turn, height
 * and colour all follow from the index alone, so the same count gives the same scene each run.
 */
#include "app/desktop/SyntheticPark.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace fairground::desktop {

void AddSyntheticPark(engine::Engine& engine, int count) {
  if (count <= 0) return;
  auto& root = engine.CreateObject("Synthetic Park");
  const engine::Color palette[] = {
      {0.85f, 0.3f, 0.25f}, {0.25f, 0.6f, 0.3f}, {0.95f, 0.8f, 0.2f}, {0.3f, 0.45f, 0.85f},
      {0.0f, 0.0f, 0.0f},   {0.9f, 0.9f, 0.9f},  {0.6f, 0.35f, 0.2f}, {0.4f, 0.8f, 0.9f, 0.5f}};
  std::shared_ptr<engine::Material> materials[8];
  for (int i = 0; i < 8; ++i) {
    materials[i] = engine::Material::Create("Synthetic " + std::to_string(i));
    materials[i]->SetColor(palette[i]);
    if (palette[i].a < 1) materials[i]->SetRenderQueue(engine::Material::kTransparentQueue);
  }
  // The smallest square that holds them all: 10 objects give side 4, filling two rows and half a
  // third.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const float spacing = 2.2f;
  const engine::MeshKind kinds[] = {engine::MeshKind::Box,      engine::MeshKind::Sphere,
                                    engine::MeshKind::Cylinder, engine::MeshKind::Capsule,
                                    engine::MeshKind::Cone,     engine::MeshKind::Named};
  for (int i = 0; i < count; ++i) {
    auto& o = engine.CreateObject("Synthetic " + std::to_string(i), &root);
    // With side 4 the columns run from -4.4 to 2.2, half a cell off centre.
    const float x = (static_cast<float>(i % side) - side * 0.5f) * spacing;
    const float z = (static_cast<float>(i / side) - side * 0.5f) * spacing;
    // Unsigned, so the multiplication wraps round instead of overflowing; size, turn, height and
    // colour below each draw on it.
    const unsigned h = static_cast<unsigned>(i) * 2654435761u;  // a fixed scatter
    const float size = 0.5f + static_cast<float>(h % 7) * 0.12f;
    o.transform().SetPosition({x, size * 0.5f, z});
    o.transform().SetEulerAngles({0, static_cast<float>(h % 360), 0});
    o.transform().SetLocalScale({size, size * (1 + static_cast<float>((h >> 8) % 3) * 0.5f), size});
    // The kind cycles by index, the material by bits 4 to 6 of h.
    auto& r = o.AddComponent<engine::MeshRenderer>(kinds[i % 6], materials[(h >> 4) % 8]);
    if (kinds[i % 6] == engine::MeshKind::Named) r.SetMeshName("synthetic");
  }
}

}  // namespace fairground::desktop
