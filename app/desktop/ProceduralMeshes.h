// The meshes the renderer holds from the start: one for every engine::MeshKind at the sizes
// MeshRenderer documents, the person model and the shadow disc. The shapes themselves are the
// engine's (engine/render/MeshShapes.h), the same ones content builds its meshes from.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace fairground::desktop {

using MeshVertex = engine::MeshVertex;
using CpuMesh = engine::Mesh;

// Named models without a mesh of their own are drawn as the unit box, stretched to the
// renderer's local bounds by the caller.
CpuMesh BuildMesh(engine::MeshKind kind);

// The limbs, heads and hats of people: a unit box (1 m, centred) with its upright edges cut by
// kPersonEdgeCut on each side, stretched to each renderer's bounds like a named model.
inline constexpr float kPersonEdgeCut = 0.15f;
CpuMesh BuildPersonMesh();

// A flat disc in XZ (radius 0.5, facing up) for the soft ground shadows.
CpuMesh BuildShadowDisc(int segments = 14);

}  // namespace fairground::desktop
