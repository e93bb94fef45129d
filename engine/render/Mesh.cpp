/*
 * Measures, packs and joins CPU meshes. AppendMesh copies a part's transformed vertices to the end
 * of the target, then its triangles with their indices shifted by the number of vertices that were
 * there before. Colours go through one float-to-byte conversion, whether packed directly or tinted
 * during a join.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamping first keeps the rounded result within 0 to 255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float v) {
  return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

std::array<std::uint8_t, 4> PackColor(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

void Mesh::RecomputeBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  Vec3 lo = vertices.front().position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
          std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
          std::max(hi.z, v.position.z)};
  }
  // Extents are half sizes: x from -1 to 3 gives centre 1 and extent 2.
  bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool AppendMesh(Mesh& into, const Mesh& part, Vec3 position, Quat rotation, Vec3 scale,
                const Color& tint) {
  // Checked before the first write, because nothing below is rolled back.
  if (into.vertices.size() + part.vertices.size() > Mesh::kMaxVertices) return false;
  const auto first = static_cast<std::uint16_t>(into.vertices.size());
  // Normals go through the inverse scale (a stretched box still lights right); an odd number of
  // mirrored axes turns the surface inside out, so the winding is turned back.
  auto safe = [](float s) { return std::fabs(s) < 1e-6f ? (s < 0 ? -1e-6f : 1e-6f) : s; };
  const Vec3 inverse{1 / safe(scale.x), 1 / safe(scale.y), 1 / safe(scale.z)};
  // Scale (-1, 1, 1) gives -1, so b and c are swapped below; two negative axes give a positive
  // product and keep the order.
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  for (const MeshVertex& v : part.vertices) {
    MeshVertex out;
    out.position = position + rotation * Scale(v.position, scale);
    const Vec3 n = rotation * Scale(v.normal, inverse);
    out.normal = n.SqrLength() > 1e-20f ? n.Normalized() : v.normal;
    for (int k = 0; k < 4; ++k) {
      const float t = k == 0 ? tint.r : k == 1 ? tint.g : k == 2 ? tint.b : tint.a;
      // A byte of 128 under a tint of 0.5 comes out as 64.
      out.color[static_cast<std::size_t>(k)] =
          Channel(static_cast<float>(v.color[static_cast<std::size_t>(k)]) / 255.0f * t);
    }
    into.vertices.push_back(out);
  }
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const auto a = static_cast<std::uint16_t>(first + part.indices[i]);
    const auto b = static_cast<std::uint16_t>(first + part.indices[i + 1]);
    const auto c = static_cast<std::uint16_t>(first + part.indices[i + 2]);
    if (mirrored)
      into.indices.insert(into.indices.end(), {a, c, b});
    else
      into.indices.insert(into.indices.end(), {a, b, c});
  }
  return true;
}

}  // namespace engine
