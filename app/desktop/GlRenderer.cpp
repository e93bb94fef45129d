#include "app/desktop/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "app/desktop/GlProgram.h"
#include "app/desktop/ProceduralMeshes.h"

namespace fairground::desktop {

namespace {

// Instance attributes: position, rotation quaternion, scale, colour (see MeshInstance).
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
vec3 rotate(vec4 q, vec3 v) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}
void main() {
  vec3 world = iPosition + rotate(iRotation, iScale * aPosition);
  // Normals go through the inverse scale so stretched boxes still light right.
  vec3 s = vec3(abs(iScale.x) < 1e-4 ? 1e-4 : iScale.x, abs(iScale.y) < 1e-4 ? 1e-4 : iScale.y,
                abs(iScale.z) < 1e-4 ? 1e-4 : iScale.z);
  vNormal = rotate(iRotation, aNormal / s);
  vColor = iColor * aColor;  // the material's colour over the part's own
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uCamera;
uniform vec4 uFog;  // rgb and the distance where it is full
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(vec3(0.34, 0.32, 0.30), vec3(0.52, 0.56, 0.62), 0.5 + 0.5 * n.y);
  vec3 lit = vColor.rgb * (ambient + vec3(1.0, 0.96, 0.88) * 0.62 * sun);
  float fog = clamp((distance(vWorld, uCamera) - uFog.a * 0.45) / (uFog.a * 0.55), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFog.rgb, fog * fog * 0.7), vColor.a);
}
)";

constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 iCenter;
layout(location = 3) in vec2 iRadius;
layout(location = 4) in float iAlpha;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vAlpha;
void main() {
  vLocal = aPosition.xz * 2.0;
  vAlpha = iAlpha;
  vec3 world = iCenter + vec3(vLocal.x * iRadius.x, 0.0, vLocal.y * iRadius.y);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vAlpha;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  fragColor = vec4(0.05, 0.06, 0.1, vAlpha * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GlRenderer::GlRenderer() {
  meshProgram_ = LinkProgram(kMeshVertex, kMeshFragment);
  shadowProgram_ = LinkProgram(kShadowVertex, kShadowFragment);
  uViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
  uLightDir_ = glGetUniformLocation(meshProgram_, "uLightDir");
  uCamera_ = glGetUniformLocation(meshProgram_, "uCamera");
  uFog_ = glGetUniformLocation(meshProgram_, "uFog");
  uShadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &shadowVbo_);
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
  glDeleteProgram(shadowProgram_);
}

void GlRenderer::UploadMesh(MeshBuffers& mesh, const CpuMesh& cpu, bool meshLayout) {
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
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
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        Offset(offsetof(MeshVertex, color)));
  const int instanceAttributes = meshLayout ? 4 : 3;
  for (int a = 2; a < 2 + instanceAttributes; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  mesh.indexCount = static_cast<int>(cpu.indices.size());
  glBindVertexArray(0);
}

void GlRenderer::UploadNewMeshes(const FrameBatches& frame) {
  if (!frame.ownMeshes) return;
  while (meshes_.size() < kMeshCount + frame.ownMeshes->size()) {
    MeshBuffers buffers;
    UploadMesh(buffers, *(*frame.ownMeshes)[meshes_.size() - kMeshCount], true);
    meshes_.push_back(buffers);
  }
}

void GlRenderer::PointInstances(std::uint32_t first) {
  // No base-instance draws in GLES 3.0: each batch points the attributes at its first instance.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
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

void GlRenderer::PointShadows() {
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  constexpr GLsizei stride = sizeof(ShadowInstance);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShadowInstance, center)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShadowInstance, radius)));
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShadowInstance, alpha)));
}

void GlRenderer::Clear(engine::Color sky, int width, int height) {
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Draw(const FrameBatches& frame, const Mat4& viewProjection,
                      engine::Vec3 cameraPosition, const LightSetup& light, engine::Color sky,
                      int width, int height) {
  drawCalls_ = 0;
  Clear(sky, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see CpuMesh: outward faces run clockwise on screen
  glDisable(GL_BLEND);

  UploadNewMeshes(frame);
  if (!frame.instances.empty())
    StreamBuffer(instanceVbo_, frame.instances.size() * sizeof(MeshInstance),
                 frame.instances.data(), instanceCapacity_);
  const engine::Vec3 l = light.direction.Normalized();
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.m.data());
  glUniform3f(uLightDir_, l.x, l.y, l.z);
  glUniform3f(uCamera_, cameraPosition.x, cameraPosition.y, cameraPosition.z);
  glUniform4f(uFog_, sky.r, sky.g, sky.b, 160.0f);

  auto drawBatch = [&](const DrawBatch& b) {
    const MeshBuffers& mesh = meshes_[static_cast<std::size_t>(b.mesh)];
    glBindVertexArray(mesh.vao);
    PointInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
    ++drawCalls_;
  };
  for (const DrawBatch& b : frame.batches)
    if (!b.transparent) drawBatch(b);

  // Shadows over the opaque ground and under anything see-through.
  if (!frame.shadows.empty()) {
    StreamBuffer(shadowVbo_, frame.shadows.size() * sizeof(ShadowInstance), frame.shadows.data(),
                 shadowCapacity_);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, viewProjection.m.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Pulled towards the camera so the ground never wins the depth test at a distance.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -4);
    glBindVertexArray(disc_.vao);
    PointShadows();
    glDrawElementsInstanced(GL_TRIANGLES, disc_.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(frame.shadows.size()));
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glUseProgram(meshProgram_);
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const DrawBatch& b : frame.batches)
    if (b.transparent) drawBatch(b);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace fairground::desktop
