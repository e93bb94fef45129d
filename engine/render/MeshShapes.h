// The low-poly shapes every mesh of the park is made of. Few facets on purpose: the look is
// low-poly, and a software rasteriser pays for every vertex. Flat faces (boxes, caps, roofs,
// shapes of six sides or fewer) have corners of their own; round surfaces are smooth and share
// their vertices.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// The shapes a mesh description is made of. Each fills the unit box [-0.5, 0.5]³ before its
// part stretches it:
//   box
//   sphere    an ellipsoid touching the six faces
//   dome      the upper half of a sphere, its flat base at y = -0.5, its top at y = 0.5
//   cylinder  upright; its top radius is `top` times the bottom one (a frustum; 0 is a cone)
//   cone      a cylinder with `top` 0
//   torus     a ring about Y, its tube `tube` of the width across (from the outside in) and
//             the full height up
//   wedge     a roof: a ridge along X at the top, at z = `ridge` (0 the middle, ±0.5 a lean-to)
enum class MeshShape { Box, Sphere, Dome, Cylinder, Cone, Torus, Wedge };

std::string_view MeshShapeName(MeshShape shape);
std::optional<MeshShape> MeshShapeFromName(std::string_view name);

struct ShapeParams {
  // Round shapes: facets around (3 to kMaxSides); kSidesFromSize lets a part take as few as
  // its size needs (SidesForRadius), a shape alone kDefaultSides.
  int sides = kSidesFromSize;
  float top = 1;      // cylinder: top radius / bottom radius (0 to 4)
  float tube = 0.2f;  // torus: the tube's thickness as a share of the width (0.02 to 0.5)
  float ridge = 0;    // wedge: where the ridge runs across (-0.5 to 0.5)

  static constexpr int kMinSides = 3, kMaxSides = 48;
  static constexpr int kSidesFromSize = 0, kDefaultSides = 12;
};

// 8 smooth facets where they keep a round outline of this radius within 2.5 cm of the true
// circle (under a pixel from the park's follow camera: poles, knobs, lamps up to 66 cm across),
// else kDefaultSides: small parts are not set up in triangles the screen cannot show.
int SidesForRadius(float radius);

Mesh UnitShape(MeshShape shape, const ShapeParams& params = {});

// One primitive of a mesh description, placed in the mesh's space.
struct MeshPart {
  MeshShape shape = MeshShape::Box;
  ShapeParams params;
  Vec3 position;
  Vec3 rotation;  // Euler degrees (Z, then X, then Y)
  Vec3 size{1, 1, 1};
  Color color = Color::White();
};

// The parts merged into one mesh named `name`, with its bounds; nullopt when the parts together
// pass Mesh::kMaxVertices.
std::optional<Mesh> BuildPartsMesh(std::string name, const std::vector<MeshPart>& parts);

// The engine's MeshKind shapes at the sizes MeshRenderer documents (box 1 m, sphere and
// cylinder 1 m across, cylinder and capsule 2 m tall, plane 10 m); Named gives the unit box.
Mesh KindMesh(MeshKind kind);

// The limbs, heads and hats of people: a unit box (1 m, centred) with its upright edges cut by
// `edgeCut` on each side, an octagonal prism that reads as rounded without a cylinder's vertices.
Mesh PersonMesh(float edgeCut);

// A flat disc in XZ (radius 0.5, facing up), for soft ground shadows.
Mesh ShadowDisc(int segments = 14);

}  // namespace engine
