/*
 * Draws a frame of instanced batches with sun shadows. Draw uploads new meshes and streams the
 * instances into one buffer, which the depth pass and the park's own draws both read at each
 * batch's offset. DrawShadowMap then fills one of two maps, starting from a kept map of the
 * casters that stand still. After that come the opaque batches, the contact shadow discs and the
 * see-through batches, in that order, into the framebuffer the caller had bound. Construction,
 * drawing and destruction all need the GL context current.
 */
#include "app/desktop/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "app/desktop/GlProgram.h"
#include "app/desktop/ProceduralMeshes.h"

namespace fairground::desktop {

namespace {

// With a buffer bound, GL takes the pointer argument as a byte offset into it.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void SetColor(int location, engine::Color c) { glUniform3f(location, c.r, c.g, c.b); }

// The shadow map's 0..1 coordinates from its clip space.
Mat4 MapCoordinates(const Mat4& clip) {
  // Halves each axis and adds a half: clip -1 becomes 0, 0 becomes 0.5 and +1 becomes 1.
  Mat4 bias;
  for (int i = 0; i < 3; ++i) bias.at(i, i) = 0.5f, bias.at(i, 3) = 0.5f;
  return bias * clip;
}

// The sun, the sky and the lawn's bounce; the sky's own colour comes from the camera.
constexpr engine::Color kSunColor{0.74f, 0.7f, 0.62f};
constexpr engine::Color kSkyLight{0.5f, 0.55f, 0.64f};
constexpr engine::Color kGroundLight{0.33f, 0.34f, 0.27f};
constexpr float kFogDistance = 190;   // metres from the camera where the fog is thickest
// Given in metres and divided by the depth of the map's box in Draw, so the bias stays the same
// size in the world when the box changes.
constexpr float kShadowBiasMetres = 0.04f;
// Counted in shadow map texels; Draw multiplies it by the larger side of a texel in metres.
constexpr float kNormalOffsetTexels = 1.5f;

}  // namespace

// Resetting the struct leaves fbo at 0, which DrawShadowMap reads as "no kept map", and makes a
// second release harmless.
void GlRenderer::ReleaseShadowMap(ShadowMap& map) {
  if (map.fbo) glDeleteFramebuffers(1, &map.fbo);
  if (map.texture) glDeleteTextures(1, &map.texture);
  map = ShadowMap{};
}

// Writes into the bound vertex array, so the mesh's own must be bound first.
// glDrawElementsInstanced has no base instance, so the batch's start goes into the attribute
// offsets: with `first` at 10, instance 0 of the draw reads record 10.
void PointMeshInstances(unsigned instanceVbo, std::uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const std::size_t base = first * sizeof(MeshInstance);
  constexpr GLsizei stride = sizeof(MeshInstance);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(MeshInstance, position)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(MeshInstance, rotation)));
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(MeshInstance, scale)));
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(MeshInstance, color)));
}

GlRenderer::GlRenderer(int shadowResolution) {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The dialect has to be known before any program source is built, since each source is made for
  // it.
  dialect_ = DialectOfVersion(version ? version : "");
  auto link = [](const ProgramSource& source, const char* what) {
    return LinkProgram(source.vertex.c_str(), source.fragment.c_str(), what);
  };
  meshProgram_ = link(MeshProgram(dialect_), "mesh shader");
  contactProgram_ = link(ContactShadowProgram(dialect_), "contact shadow shader");
  depthProgram_ = link(DepthProgram(dialect_), "shadow map shader");
  uViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
  uLightDir_ = glGetUniformLocation(meshProgram_, "uLightDir");
  uCamera_ = glGetUniformLocation(meshProgram_, "uCamera");
  uFog_ = glGetUniformLocation(meshProgram_, "uFog");
  uSunColor_ = glGetUniformLocation(meshProgram_, "uSunColor");
  uSkyColor_ = glGetUniformLocation(meshProgram_, "uSkyColor");
  uGroundColor_ = glGetUniformLocation(meshProgram_, "uGroundColor");
  uShadowMatrix_ = glGetUniformLocation(meshProgram_, "uShadowMatrix");
  uNormalOffset_ = glGetUniformLocation(meshProgram_, "uNormalOffset");
  uShadowMap_ = glGetUniformLocation(meshProgram_, "uShadowMap");
  uShadowParams_ = glGetUniformLocation(meshProgram_, "uShadowParams");
  uShadowBias_ = glGetUniformLocation(meshProgram_, "uShadowBias");
  uShadowOn_ = glGetUniformLocation(meshProgram_, "uShadowOn");
  uContactViewProj_ = glGetUniformLocation(contactProgram_, "uViewProj");
  uContactShadowMatrix_ = glGetUniformLocation(contactProgram_, "uShadowMatrix");
  uContactShadowParams_ = glGetUniformLocation(contactProgram_, "uShadowParams");
  uContactShadowOn_ = glGetUniformLocation(contactProgram_, "uShadowOn");
  uDepthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
  // Both maps or neither: Draw alternates between them, so if either fails both are released and
  // shadowResolution_ is not set from the argument.
  if (shadowResolution > 0 && CreateShadowMap(maps_[0], shadowResolution) &&
      CreateShadowMap(maps_[1], shadowResolution)) {
    shadowResolution_ = shadowResolution;
    // Without the kept map every caster is drawn each frame.
    if (!CreateShadowMap(kept_, shadowResolution)) ReleaseShadowMap(kept_);
  } else {
    for (ShadowMap& map : maps_) ReleaseShadowMap(map);
  }
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &shadowVbo_);
  // A shape's slot is its MeshKind value, which lets a batch's mesh number index meshes_ directly.
  for (int i = 0; i < kShapeCount; ++i)
    UploadMesh(meshes_[static_cast<std::size_t>(i)], BuildMesh(static_cast<engine::MeshKind>(i)),
               true);
  UploadMesh(meshes_[kPersonSlot], BuildPersonMesh(), true);
  UploadMesh(disc_, BuildShadowDisc(), false);
}

GlRenderer::~GlRenderer() {
  auto release = [](MeshBuffers& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  };
  release(disc_);
  for (auto& m : meshes_) release(m);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &shadowVbo_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(contactProgram_);
  glDeleteProgram(depthProgram_);
  for (ShadowMap& map : maps_) ReleaseShadowMap(map);
  ReleaseShadowMap(kept_);
}

// Returns false when the framebuffer is incomplete; the texture and framebuffer names stay in
// `map` for the caller to release.
bool GlRenderer::CreateShadowMap(ShadowMap& map, int resolution) {
  // Depth compared in the lookup: filtered, it gives soft edges for the price of one tap.
  glGenTextures(1, &map.texture);
  glBindTexture(GL_TEXTURE_2D, map.texture);
  // 16 bits hold a millimetre over the map's depth, and a software rasteriser clears and
  // stores half the bytes of a 24-bit map: the map's cost goes with its bytes.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of "reference depth <= stored depth" instead of the depth
  // itself, so 1 means lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  // The caller may be drawing into a framebuffer of its own, so the binding is put back at the end
  // rather than set to 0.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &map.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
  // There is no colour attachment, so colour drawing and reading are both switched off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return complete;
}

void GlRenderer::UploadMesh(MeshBuffers& mesh, const CpuMesh& cpu, bool meshLayout) {
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
  // Bound before the index buffer, because the vertex array records that binding and the draws
  // rely on it.
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(cpu.indices.size() * sizeof(std::uint16_t)),
               cpu.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cpu.vertices.size() * sizeof(MeshVertex)),
               cpu.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        Offset(offsetof(MeshVertex, normal)));
  // Colour bytes are normalised, so 255 reaches the shader as 1.0.
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        Offset(offsetof(MeshVertex, color)));
  // Mesh instances use locations 2 to 5 (position, rotation, scale, colour), the contact discs 2
  // to 4 (centre, radius, alpha).
  const int instanceAttributes = meshLayout ? 4 : 3;
  for (int a = 2; a < 2 + instanceAttributes; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    // These advance once per instance, not per vertex. Their pointers are left unset here;
    // PointMeshInstances or PointShadows sets them before a draw.
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  mesh.indexCount = static_cast<int>(cpu.indices.size());
  glBindVertexArray(0);
}

// Own meshes take the slots from kMeshCount on, in list order. With 2 uploaded and 5 in the list,
// entries 2, 3 and 4 are added. Entries already uploaded are not looked at again, so the list must
// grow at its end and keep its order.
void GlRenderer::UploadNewMeshes(const FrameBatches& frame) {
  if (!frame.ownMeshes) return;
  while (meshes_.size() < kMeshCount + frame.ownMeshes->size()) {
    MeshBuffers buffers;
    UploadMesh(buffers, *(*frame.ownMeshes)[meshes_.size() - kMeshCount], true);
    meshes_.push_back(buffers);
  }
}

void GlRenderer::DrawInstances(const DrawBatch& batch, std::uint32_t count) {
  const MeshBuffers& mesh = meshes_[static_cast<std::size_t>(batch.mesh)];
  glBindVertexArray(mesh.vao);
  PointMeshInstances(instanceVbo_, batch.first);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
  triangles_ += static_cast<long>(mesh.indexCount / 3) * count;
}

// Needs the disc's vertex array bound, since the pointers are stored in it.
void GlRenderer::PointShadows() {
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  constexpr GLsizei stride = sizeof(ShadowInstance);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShadowInstance, center)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShadowInstance, radius)));
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShadowInstance, alpha)));
}

void GlRenderer::Clear(engine::Color sky, int width, int height) {
  glViewport(0, 0, width, height);
  // glClear leaves the depth buffer untouched while depth writes are off, so they are switched on
  // first.
  glDepthMask(GL_TRUE);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws the half-open range from..to, counted within the batch: with batch.first 100, from 3 and
// to 8, five instances starting at record 103. An empty range costs no draw call.
void GlRenderer::DrawInstanceRange(const DrawBatch& batch, std::uint32_t from, std::uint32_t to) {
  if (from >= to) return;
  const MeshBuffers& mesh = meshes_[static_cast<std::size_t>(batch.mesh)];
  glBindVertexArray(mesh.vao);
  PointMeshInstances(instanceVbo_, batch.first + from);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(to - from));
  triangles_ += static_cast<long>(mesh.indexCount / 3) * (to - from);
  ++shadowDrawCalls_;
}

// Returns the draw framebuffer that was bound, for EndDepthPass to restore. Pass `clear` as false
// when the map already holds depths to add to, as after the copy of the kept map.
int GlRenderer::BeginDepthPass(const ShadowFit& shadow, const ShadowMap& map, bool clear) {
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, shadowResolution_, shadowResolution_);
  glDepthMask(GL_TRUE);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The faces towards the sun only, as the park's draws cull theirs: every model is a closed
  // solid, so its sunward faces hold the whole of its shadow, and the rasteriser sets up half
  // the triangles. The slope offset keeps lit faces off their own map.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the map's axes turn as the camera's do
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, shadow.viewProjection.m.data());
  return previous;
}

// The viewport stays at the map's size; Draw sets it back through Clear before the park is drawn.
void GlRenderer::EndDepthPass(int previous) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Relies on the order inside each batch: still casters first, then the moving casters, then
// instances that cast nothing. Of 10 casters with 7 still, 0 to 7 go into the kept map and 7 to 10
// are drawn over its copy. Without a kept map, 0 to 10 are drawn into a cleared map.
void GlRenderer::DrawShadowMap(const FrameBatches& frame, const ShadowFit& shadow,
                               ShadowMap& map) {
  map.fit = shadow;
  const bool keep = kept_.fbo != 0;
  // The kept map is reused while both its box and the generation of still things match. Either one
  // changing makes its depths wrong for this frame.
  if (keep && !(kept_.fit.SameBox(shadow) && keptGeneration_ == frame.stillGeneration)) {
    // What stands still, drawn again: its box moved, or one of it moved, went or came.
    const int previous = BeginDepthPass(shadow, kept_, true);
    for (const DrawBatch& b : frame.batches)
      if (!b.transparent) DrawInstanceRange(b, 0, b.stillCasters);
    EndDepthPass(previous);
    kept_.fit = shadow;
    keptGeneration_ = frame.stillGeneration;
  }
  GLint previous = 0;
  // Read before the copy rebinds the draw framebuffer, because this is the value EndDepthPass
  // restores below.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  if (keep) {
    // A depth copy needs matching formats and nearest filtering; both maps come from
    // CreateShadowMap at one resolution, so the copy is texel for texel.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, map.fbo);
    glBlitFramebuffer(0, 0, shadowResolution_, shadowResolution_, 0, 0, shadowResolution_,
                      shadowResolution_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }
  BeginDepthPass(shadow, map, !keep);
  for (const DrawBatch& b : frame.batches)
    if (!b.transparent) DrawInstanceRange(b, keep ? b.stillCasters : 0, b.casters);
  EndDepthPass(previous);
  // Draw zeroed triangles_ before this pass, so at this point it holds the shadow triangles alone.
  // The park's are added on top later.
  shadowTriangles_ = triangles_;
}

void GlRenderer::Draw(const FrameBatches& frame, const Mat4& viewProjection,
                      engine::Vec3 cameraPosition, const LightSetup& light,
                      const ShadowFit& shadow, engine::Color sky, int width, int height) {
  drawCalls_ = shadowDrawCalls_ = 0;
  triangles_ = shadowTriangles_ = 0;
  UploadNewMeshes(frame);
  if (!frame.instances.empty())
    StreamBuffer(instanceVbo_, frame.instances.size() * sizeof(MeshInstance), frame.instances.data(),
           instanceCapacity_);
  // A fit made for another resolution is turned down, since its texel size would not match the
  // maps.
  const bool mapped = shadow.valid && hasShadowMap() && shadow.resolution == shadowResolution_;
  // This frame's casters go into the map the frame before did not draw; the park looks up the
  // other one if it still fits the view, else the one just drawn.
  const ShadowMap* lookup = nullptr;
  if (mapped) {
    ShadowMap& last = maps_[lastDrawn_];
    ShadowMap& next = maps_[1 - lastDrawn_];
    const bool lastStandsIn = last.fit.CanStandInFor(shadow);
    DrawShadowMap(frame, shadow, next);
    lookup = lastStandsIn ? &last : &next;
    // Now names the map just drawn, so the next frame writes into the other one.
    lastDrawn_ = 1 - lastDrawn_;
  } else {
    // Casters move on while no map is drawn: what the maps hold is stale.
    for (ShadowMap& map : maps_) map.fit = ShadowFit{};
    kept_.fit = ShadowFit{};
  }
  // The box of the map that is looked up, which may be the previous frame's. The matrix, margins
  // and biases below must all come from it, or shadows would land in the wrong place.
  const ShadowFit& fit = lookup ? lookup->fit : shadow;

  Clear(sky, width, height);
  glEnable(GL_DEPTH_TEST);
  // Strictly nearer: of two surfaces in one plane (lawns laid over each other) only the first
  // drawn is shaded.
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see CpuMesh: outward faces run clockwise on screen
  glDisable(GL_BLEND);

  const Mat4 shadowMatrix = MapCoordinates(fit.viewProjection);
  // One texel in map coordinates, then the box's margin as a share of its width and height: a
  // margin of 5 on a box 100 wide gives 0.05. The max keeps the division valid when there is no
  // map.
  const float shadowParams[4] = {
      1.0f / static_cast<float>(std::max(1, shadowResolution_)),
      1.0f / static_cast<float>(std::max(1, shadowResolution_)),
      mapped ? fit.margin / (fit.maxX - fit.minX) : 1.0f,
      mapped ? fit.margin / (fit.maxY - fit.minY) : 1.0f};
  const engine::Vec3 l = light.direction.Normalized();
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.m.data());
  glUniform3f(uLightDir_, l.x, l.y, l.z);
  glUniform3f(uCamera_, cameraPosition.x, cameraPosition.y, cameraPosition.z);
  glUniform4f(uFog_, sky.r, sky.g, sky.b, kFogDistance);
  SetColor(uSunColor_, kSunColor);
  SetColor(uSkyColor_, kSkyLight);
  SetColor(uGroundColor_, kGroundLight);
  glUniformMatrix4fv(uShadowMatrix_, 1, GL_FALSE, shadowMatrix.m.data());
  // With texels of 0.05 m the offset is 1.5 * 0.05 = 0.075 m.
  glUniform1f(uNormalOffset_,
              mapped ? kNormalOffsetTexels * std::max(fit.TexelX(), fit.TexelY()) : 0.0f);
  glUniform4fv(uShadowParams_, 1, shadowParams);
  // Over a box 80 m deep, 0.04 m becomes 0.0005 of the map's depth range.
  glUniform1f(uShadowBias_, mapped ? kShadowBiasMetres / (fit.maxZ - fit.minZ) : 0.0f);
  glUniform1f(uShadowOn_, lookup ? 1.0f : 0.0f);
  // The map on its own unit; unit 0 stays the one the UI's textures use.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, lookup ? lookup->texture : 0);
  glUniform1i(uShadowMap_, 1);
  glActiveTexture(GL_TEXTURE0);

  auto drawBatch = [&](const DrawBatch& b) {
    DrawInstances(b, b.count);
    ++drawCalls_;
  };
  // Opaque batches go first so their depths can hide the discs and see-through batches behind
  // them. Shadow-only batches were already used by the depth pass and are not seen here.
  for (const DrawBatch& b : frame.batches)
    if (!b.transparent && !b.shadowOnly) drawBatch(b);

  // Contact shadows over the opaque ground and under anything see-through.
  if (!frame.shadows.empty()) {
    StreamBuffer(shadowVbo_, frame.shadows.size() * sizeof(ShadowInstance), frame.shadows.data(),
           shadowCapacity_);
    glUseProgram(contactProgram_);
    glUniformMatrix4fv(uContactViewProj_, 1, GL_FALSE, viewProjection.m.data());
    glUniformMatrix4fv(uContactShadowMatrix_, 1, GL_FALSE, shadowMatrix.m.data());
    glUniform4fv(uContactShadowParams_, 1, shadowParams);
    glUniform1f(uContactShadowOn_, mapped ? 1.0f : 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Discs are tested against the park's depth but write none, so overlapping discs blend instead
    // of cutting each other out.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // Pulled towards the camera so the ground never wins the depth test at a distance.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -4);
    glBindVertexArray(disc_.vao);
    PointShadows();
    glDrawElementsInstanced(GL_TRIANGLES, disc_.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(frame.shadows.size()));
    triangles_ += static_cast<long>(disc_.indexCount / 3) * static_cast<long>(frame.shadows.size());
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    // The see-through batches use the mesh program again; its uniforms are kept in the program and
    // need no second upload.
    glUseProgram(meshProgram_);
  }

  // Set here again because the contact shadow block is skipped when there are no discs.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  // Blending depends on order, and these are drawn in the order the frame lists them; nothing is
  // sorted here.
  for (const DrawBatch& b : frame.batches)
    if (b.transparent) drawBatch(b);

  // Added at the end, so drawCalls_ covers the depth passes as well as the visible draws.
  drawCalls_ += shadowDrawCalls_;
  // Depth writes go back on and the other states off, so later passes do not inherit the
  // see-through settings.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE1);
  // Takes the map off its unit, so it is not still bound for reading when a later frame renders
  // into it.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace fairground::desktop
