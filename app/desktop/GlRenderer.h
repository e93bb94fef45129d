// Draws the park with OpenGL 3.3 core or OpenGL ES 3.0 (whichever context is current; only
// calls both have): the batches from SceneBatcher as instanced meshes lit by one sun with a
// shadow map, a sky/ground ambient and fog towards the horizon, and soft contact shadows where
// the map does not reach. Needs a current GL context for its whole life.
//
// The sun has two maps: each frame draws its casters into one while the park looks the other
// up, the one the frame before drew (a frame behind, 17 ms at 60 Hz). A software rasteriser
// has to finish a texture before a draw may sample it; with one map the park's draws would wait
// for the map every frame. After a cut, a zoom or a resize the old map cannot stand in
// (ShadowFit::CanStandInFor), and the frame draws its map and waits for it.
//
// What stands still (DrawBatch::stillCasters) is drawn into a third map, kept while its box
// and the set of still casters stay the same; each frame copies it into the map it draws and
// adds only what moves (people, ride parts). Setting up the casters' triangles is most of a
// map's cost on a software rasteriser, and a copy of the depth is cheap next to it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/desktop/RenderMath.h"
#include "app/desktop/SceneBatcher.h"
#include "app/desktop/SceneShaders.h"
#include "app/desktop/ShadowFit.h"

namespace fairground::desktop {

// Points instance attributes 2–5 of the bound vertex array at MeshInstance `first` of
// `instanceVbo` (and leaves it bound): GLES 3.0 has no base-instance draws, so each batch of a
// shared instance buffer is drawn this way.
void PointMeshInstances(unsigned instanceVbo, std::uint32_t first);

class GlRenderer {
 public:
  // Compiles the shaders for the current context's dialect and uploads the meshes; throws on a
  // shader error. A shadow map that the driver cannot give leaves contact shadows only.
  explicit GlRenderer(int shadowResolution = ShadowFitSettings{}.resolution);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Clears to the sky and draws one frame's batches into the bound framebuffer's viewport.
  // `shadow` is where the map lies this frame (FitShadowMap); an invalid one draws none.
  void Draw(const FrameBatches& frame, const Mat4& viewProjection, engine::Vec3 cameraPosition,
            const LightSetup& light, const ShadowFit& shadow, engine::Color sky, int width,
            int height);
  // Clears only (no camera in the scene).
  void Clear(engine::Color sky, int width, int height);

  int drawCalls() const { return drawCalls_; }  // of the last Draw
  int shadowDrawCalls() const { return shadowDrawCalls_; }  // the shadow map's share of them
  // Triangles sent to the rasteriser by the last Draw (its vertex and setup cost), and the
  // shadow map's share of them.
  long triangles() const { return triangles_; }
  long shadowTriangles() const { return shadowTriangles_; }
  bool hasShadowMap() const { return maps_[0].fbo != 0; }
  int shadowResolution() const { return shadowResolution_; }
  GlDialect dialect() const { return dialect_; }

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
  void PointShadows();
  // The first `count` instances of a batch, one instanced draw.
  void DrawInstances(const DrawBatch& batch, std::uint32_t count);
  // Its instances [from, to), if any, into the bound shadow map.
  void DrawInstanceRange(const DrawBatch& batch, std::uint32_t from, std::uint32_t to);
  struct ShadowMap {
    unsigned fbo = 0, texture = 0;
    ShadowFit fit;  // what it was last drawn for; invalid: nothing worth looking up
  };
  bool CreateShadowMap(ShadowMap& map, int resolution);
  static void ReleaseShadowMap(ShadowMap& map);
  void DrawShadowMap(const FrameBatches& frame, const ShadowFit& shadow, ShadowMap& map);
  // The depth pass's state into `map`'s framebuffer (cleared if asked); returns the one bound.
  int BeginDepthPass(const ShadowFit& shadow, const ShadowMap& map, bool clear);
  void EndDepthPass(int previous);

  GlDialect dialect_ = GlDialect::Core33;
  unsigned meshProgram_ = 0, contactProgram_ = 0, depthProgram_ = 0;
  int uViewProj_ = -1, uLightDir_ = -1, uCamera_ = -1, uFog_ = -1;
  int uSunColor_ = -1, uSkyColor_ = -1, uGroundColor_ = -1;
  int uShadowMatrix_ = -1, uNormalOffset_ = -1, uShadowMap_ = -1, uShadowParams_ = -1;
  int uShadowBias_ = -1, uShadowOn_ = -1;
  int uContactViewProj_ = -1, uContactShadowMatrix_ = -1, uContactShadowParams_ = -1;
  int uContactShadowOn_ = -1;
  int uDepthViewProj_ = -1;
  ShadowMap maps_[2];
  int lastDrawn_ = 0;  // the map the frame before drew
  ShadowMap kept_;     // the still casters alone; its fit invalid when it must be drawn again
  std::uint64_t keptGeneration_ = 0;  // FrameBatches::stillGeneration it was drawn for
  int shadowResolution_ = 0;
  std::vector<MeshBuffers> meshes_ = std::vector<MeshBuffers>(kMeshCount);  // by slot
  MeshBuffers disc_{};
  unsigned instanceVbo_ = 0, shadowVbo_ = 0;
  std::size_t instanceCapacity_ = 0, shadowCapacity_ = 0;
  int drawCalls_ = 0, shadowDrawCalls_ = 0;
  long triangles_ = 0, shadowTriangles_ = 0;
};

}  // namespace fairground::desktop
