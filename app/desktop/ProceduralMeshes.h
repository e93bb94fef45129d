// The low-poly meshes the park is drawn with, made in code for every engine::MeshKind at the
// sizes MeshRenderer documents (box 1 m, sphere and cylinder 1 m across, cylinder and capsule
// 2 m tall, plane 10 m). Boxes, cones and caps are faceted; round surfaces are smooth and share
// their vertices, since a software rasteriser pays for every vertex it shades.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace fairground::desktop {

struct MeshVertex {
  engine::Vec3 position;
  engine::Vec3 normal;
};

// Indexed triangles. Seen from outside, each triangle runs clockwise on screen, which is
// counted as cross(b - a, c - a) pointing outwards in the engine's left-handed space (the
// renderer sets the GL front face to match).
struct CpuMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  std::size_t triangleCount() const { return indices.size() / 3; }
  const MeshVertex& corner(std::size_t triangle, int k) const {
    return vertices[indices[triangle * 3 + static_cast<std::size_t>(k)]];
  }
};

// Named models have no geometry yet: they are drawn as the unit box, stretched to the
// renderer's local bounds by the caller.
CpuMesh BuildMesh(engine::MeshKind kind);

// The limbs, heads and hats of people: a unit box (1 m, centred) with its upright edges cut by
// kPersonEdgeCut on each side, stretched to each renderer's bounds like a named model.
inline constexpr float kPersonEdgeCut = 0.15f;
CpuMesh BuildPersonMesh();

// A flat disc in XZ (radius 0.5, facing up) for the soft ground shadows.
CpuMesh BuildShadowDisc(int segments = 14);

}  // namespace fairground::desktop
