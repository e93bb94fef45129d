// Draws the park with OpenGL 3.3 core (the subset that maps to GLES 3.0): the batches from
// SceneBatcher as instanced meshes lit by one sun with a sky/ground ambient and a little fog,
// and the soft blob shadows under them. Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <vector>

#include "app/desktop/RenderMath.h"
#include "app/desktop/SceneBatcher.h"

namespace fairground::desktop {

class GlRenderer {
 public:
  GlRenderer();  // compiles the shaders and uploads the meshes; throws on a shader error
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Clears to the sky and draws one frame's batches into the bound framebuffer's viewport.
  void Draw(const FrameBatches& frame, const Mat4& viewProjection, engine::Vec3 cameraPosition,
            const LightSetup& light, engine::Color sky, int width, int height);
  // Clears only (no camera in the scene).
  void Clear(engine::Color sky, int width, int height);

  int drawCalls() const { return drawCalls_; }  // of the last Draw

  // An uploaded mesh (a MeshSlot), for passes that draw the park's meshes again (EffectsPass);
  // its instance attributes 2–5 take the MeshInstance layout.
  struct MeshDraw {
    unsigned vao = 0;
    int indexCount = 0;
  };
  MeshDraw mesh(int slot) const {
    const MeshBuffers& m = meshes_[static_cast<std::size_t>(slot)];
    return {m.vao, m.indexCount};
  }

 private:
  struct MeshBuffers {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  void UploadMesh(MeshBuffers& mesh, const engine::Mesh& cpu, bool instancedMeshLayout);
  void UploadNewMeshes(const FrameBatches& frame);
  void PointInstances(std::uint32_t first);
  void PointShadows();

  unsigned meshProgram_ = 0, shadowProgram_ = 0;
  int uViewProj_ = -1, uLightDir_ = -1, uCamera_ = -1, uFog_ = -1;
  int uShadowViewProj_ = -1;
  std::vector<MeshBuffers> meshes_ = std::vector<MeshBuffers>(kMeshCount);  // by slot
  MeshBuffers disc_{};
  unsigned instanceVbo_ = 0, shadowVbo_ = 0;
  std::size_t instanceCapacity_ = 0, shadowCapacity_ = 0;
  int drawCalls_ = 0;
};

}  // namespace fairground::desktop
