/*
 * Draws one frame's outline shells, glows and particles with OpenGL, over a park that is already
 * in the depth buffer. The constructor needs a current context and builds two programs, one for
 * meshes and one for camera-facing quads. Draw sets the state for shells, glows and particles in
 * that order. DrawMeshes serves the first two, borrowing GlRenderer's vertex arrays but feeding
 * them instances from a buffer held here.
 */
#include "app/desktop/EffectsPass.h"

// Has to stand before glcorearb.h, which declares the gl functions themselves only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <initializer_list>
#include <string_view>

#include "app/desktop/GlProgram.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/SceneShaders.h"

namespace fairground::desktop {

namespace {

// How far a shell stands out per unit of "_OutlineWidth" (the pulse runs 0 … 8).
constexpr float kShellMetresPerWidth = 0.03f;

// After kInstancedMeshPreamble: the park's mesh attributes and MeshInstance layout.
constexpr const char* kEffectVertex = R"(
layout(location = 1) in vec3 aNormal;
layout(location = 5) in vec4 iColor;
uniform int uMode;  // 0: outline shell, 1: glow
uniform float uShell;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec3 s = max(abs(iScale), vec3(1e-4));
  vec3 n = normalize(rotate(iRotation, aNormal / s));
  vec3 world = iPosition + rotate(iRotation, iScale * aPosition);
  // Shells stand out by the width; glows a hair, so they win the depth test on the surface.
  float push = uMode == 0 ? iColor.a * uShell : 0.01;
  world += n * push;
  vNormal = n;
  vWorld = world;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A shell writes alpha 1 because its vColor.a holds the outline's width, not an opacity. A glow of
// strength 0.8 comes out at 0.2 where the surface faces the eye and 0.8 at its edge; the colour is
// multiplied by it here because the blend adds the output unscaled.
constexpr const char* kEffectFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform int uMode;
uniform vec3 uCamera;
out vec4 fragColor;
void main() {
  if (uMode == 0) {
    fragColor = vec4(vColor.rgb, 1.0);
    return;
  }
  // Rim light: strongest where the surface turns away from the eye.
  vec3 toEye = normalize(uCamera - vWorld);
  float rim = 1.0 - clamp(abs(dot(normalize(vNormal), toEye)), 0.0, 1.0);
  float glow = vColor.a * (0.25 + 0.75 * rim * rim);
  fragColor = vec4(vColor.rgb * glow, glow);
}
)";

// Corners run from -0.5 to 0.5, so iCenterSize.w is the quad's full width. vCorner is doubled to
// run from -1 to 1, which puts length 1 at the middle of each side.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = iCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCenterSize.w;
  vCorner = aCorner * 2.0;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Alpha is full out to 0.35 of the radius and gone at 1, so the quad's corners, at about 1.41,
// stay clear and the particle looks round.
constexpr const char* kParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  // A brighter core, so sparks read against grass and paths alike.
  vec3 c = mix(vColor.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.45, r)) * 0.6);
  fragColor = vec4(c, a);
}
)";

const void* At(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

EffectsPass::EffectsPass() {
  // The version line and precisions of the context's dialect go in front of each stage.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const GlDialect dialect = DialectOfVersion(version ? version : "");
  auto link = [dialect](std::initializer_list<std::string_view> vertex, const char* fragment,
                        const char* what) {
    return LinkProgram(ShaderSource(dialect, vertex).c_str(),
                       ShaderSource(dialect, {fragment}).c_str(), what);
  };
  meshProgram_ = link({kInstancedMeshPreamble, kEffectVertex}, kEffectFragment, "effects shader");
  // A constructor that throws never gets its destructor run, so the first program must be deleted
  // by hand. The buffers are made only after both links, which leaves nothing else to release.
  try {
    particleProgram_ = link({kParticleVertex}, kParticleFragment, "particle shader");
  } catch (...) {
    glDeleteProgram(meshProgram_);
    throw;
  }
  uViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
  uCamera_ = glGetUniformLocation(meshProgram_, "uCamera");
  uMode_ = glGetUniformLocation(meshProgram_, "uMode");
  uParticleViewProj_ = glGetUniformLocation(particleProgram_, "uViewProj");
  uRight_ = glGetUniformLocation(particleProgram_, "uRight");
  uUp_ = glGetUniformLocation(particleProgram_, "uUp");
  // glUniform1f acts on the program in use, and the value stays with that program, so once is
  // enough. An outline width of 4 pushes the shell out by 4 × 0.03 = 0.12 m.
  glUseProgram(meshProgram_);
  glUniform1f(glGetUniformLocation(meshProgram_, "uShell"), kShellMetresPerWidth);
  glUseProgram(0);

  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &quadVbo_);
  glGenVertexArrays(1, &quadVao_);
  // Two triangles of a unit quad round its centre, facing the camera; the particles' own
  // attributes step once per instance.
  const float quad[] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f,
                        -0.5f, -0.5f, 0.5f,  0.5f, 0.5f, -0.5f};
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), At(0));
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // The vertex array keeps the enabled flags and divisors from here on; Draw sets the pointers
  // themselves, once the particles are uploaded.
  for (GLuint a : {1u, 2u}) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

// The context that the constructor ran in must still be current.
EffectsPass::~EffectsPass() {
  glDeleteVertexArrays(1, &quadVao_);
  for (unsigned* b : {&instanceVbo_, &particleVbo_, &quadVbo_}) glDeleteBuffers(1, b);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(particleProgram_);
}

// Uploads all the instances once, then draws them batch by batch. The mesh's vertex array must be
// bound before PointMeshInstances, because attribute pointers are stored in it. With batches of 3
// and 5 instances, the second starts at `first` 3. The program, blending and culling are the
// caller's to set.
void EffectsPass::DrawMeshes(const std::vector<MeshInstance>& instances,
                             const std::vector<DrawBatch>& batches, const GlRenderer& meshes) {
  if (instances.empty()) return;
  StreamBuffer(instanceVbo_, instances.size() * sizeof(MeshInstance), instances.data(),
               instanceCapacity_);
  for (const DrawBatch& b : batches) {
    const GlRenderer::MeshDraw mesh = meshes.mesh(b.mesh);
    glBindVertexArray(mesh.vao);
    // The renderer points these at its own buffer before each of its draws.
    PointMeshInstances(instanceVbo_, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
    triangles_ += static_cast<long>(mesh.indexCount / 3) * b.count;
    ++drawCalls_;
  }
}

void EffectsPass::Draw(const EffectBatches& fx, const GlRenderer& meshes,
                       const Mat4& viewProjection, engine::Vec3 camera, engine::Quat rotation) {
  // Reset before the early return, so a frame without effects reports 0 and not the last frame's
  // figures.
  drawCalls_ = 0;
  triangles_ = 0;
  if (fx.shells.empty() && fx.glows.empty() && fx.particles.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // as the park's meshes

  if (!fx.shells.empty() || !fx.glows.empty()) {
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(uCamera_, camera.x, camera.y, camera.z);
    // Shells: the back faces of the pushed-out mesh, solid, written to depth like the park.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // With front faces culled, what is left of the swollen mesh lies behind the park's own
    // surface. The depth test hides it there, and only the rim beyond the silhouette shows as an
    // outline.
    glCullFace(GL_FRONT);
    glUniform1i(uMode_, 0);
    DrawMeshes(fx.shells, fx.shellBatches, meshes);
    // Glows: added on over the mesh's own front faces.
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    // Plain addition gives the same sum in any order, so overlapping glows need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glUniform1i(uMode_, 1);
    DrawMeshes(fx.glows, fx.glowBatches, meshes);
  }

  if (!fx.particles.empty()) {
    StreamBuffer(particleVbo_, fx.particles.size() * sizeof(ParticleInstance), fx.particles.data(),
                 particleCapacity_);
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(uParticleViewProj_, 1, GL_FALSE, viewProjection.m.data());
    const engine::Vec3 right = rotation * engine::Vec3::Right(), up = rotation * engine::Vec3::Up();
    glUniform3f(uRight_, right.x, right.y, right.z);
    glUniform3f(uUp_, up.x, up.y, up.z);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    constexpr GLsizei stride = sizeof(ParticleInstance);
    // Reads four floats from a three-float field on purpose: `size` follows `center` directly and
    // lands in iCenterSize.w, so the two must stay adjacent and in this order.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, At(offsetof(ParticleInstance, center)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, At(offsetof(ParticleInstance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(fx.particles.size()));
    triangles_ += 2 * static_cast<long>(fx.particles.size());
    ++drawCalls_;
  }

  // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace fairground::desktop
