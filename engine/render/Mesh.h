// A mesh as the CPU holds it: indexed triangles with a normal and a colour per vertex. The
// front end uploads it once and draws it instanced; headless it gives renderers their bounds.
// Content builds the park's establishments, carts and props as such meshes from their
// descriptions (MeshShapes), one mesh per object that moves on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  std::array<std::uint8_t, 4> color{255, 255, 255, 255};  // multiplied by the material's colour
};

// Seen from outside, each triangle runs clockwise on screen, which is counted as
// cross(b - a, c - a) pointing outwards in the engine's left-handed space.
struct Mesh {
  // 16-bit indices: what every GLES 3.0 device draws without an extension.
  static constexpr std::size_t kMaxVertices = 65535;

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  Bounds bounds;  // around the vertices, in mesh space (RecomputeBounds)

  std::size_t triangleCount() const { return indices.size() / 3; }
  const MeshVertex& corner(std::size_t triangle, int k) const {
    return vertices[indices[triangle * 3 + static_cast<std::size_t>(k)]];
  }
  void RecomputeBounds();
};

std::array<std::uint8_t, 4> PackColor(const Color& c);

// Adds `part` to `into`, moved by `position`, turned by `rotation`, stretched by `scale` (each
// axis may be negative: a mirrored part keeps facing outwards) and with its vertex colours
// multiplied by `tint`. Returns false, leaving `into` unchanged, if the result would pass
// Mesh::kMaxVertices. Bounds are not updated (call RecomputeBounds once at the end).
bool AppendMesh(Mesh& into, const Mesh& part, Vec3 position, Quat rotation, Vec3 scale,
                const Color& tint = Color::White());

}  // namespace engine
