/*
 * Builds the renderer's starting meshes by handing each request to the engine's shape functions,
 * adding only the people's edge cut.
 */
#include "app/desktop/ProceduralMeshes.h"

#include "engine/render/MeshShapes.h"

namespace fairground::desktop {

CpuMesh BuildMesh(engine::MeshKind kind) { return engine::KindMesh(kind); }

CpuMesh BuildPersonMesh() { return engine::PersonMesh(kPersonEdgeCut); }

CpuMesh BuildShadowDisc(int segments) { return engine::ShadowDisc(segments); }

}  // namespace fairground::desktop
