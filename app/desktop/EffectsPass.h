// Draws the effects EffectBatcher gathered, over the finished park: outline shells (the outlined
// mesh pushed out along its normals by the pulsing width, back faces only, so a rim of outline
// colour shows round it), the glow (the mesh again, added on with a rim-light term), and every
// particle as a camera-facing soft dot in one instanced draw. GLSL that also builds as
// GLSL ES 3.00. Needs the GlRenderer whose meshes it draws and a current GL context.
#pragma once

#include <cstddef>

#include "app/desktop/EffectBatcher.h"
#include "app/desktop/RenderMath.h"

namespace fairground::desktop {

class GlRenderer;

class EffectsPass {
 public:
  EffectsPass();  // compiles its shaders; throws on a shader error
  ~EffectsPass();
  EffectsPass(const EffectsPass&) = delete;
  EffectsPass& operator=(const EffectsPass&) = delete;

  // Into the bound framebuffer, depth-tested against the park already drawn there.
  void Draw(const EffectBatches& effects, const GlRenderer& meshes, const Mat4& viewProjection,
            engine::Vec3 cameraPosition, engine::Quat cameraRotation);
  int drawCalls() const { return drawCalls_; }  // of the last Draw
  long triangles() const { return triangles_; }  // of the last Draw

 private:
  void DrawMeshes(const std::vector<MeshInstance>& instances, const std::vector<DrawBatch>& batches,
                  const GlRenderer& meshes);

  unsigned meshProgram_ = 0, particleProgram_ = 0;
  int uViewProj_ = -1, uCamera_ = -1, uMode_ = -1;
  int uParticleViewProj_ = -1, uRight_ = -1, uUp_ = -1;
  unsigned instanceVbo_ = 0, particleVbo_ = 0, quadVbo_ = 0, quadVao_ = 0;
  std::size_t instanceCapacity_ = 0, particleCapacity_ = 0;
  int drawCalls_ = 0;
  long triangles_ = 0;
};

}  // namespace fairground::desktop
