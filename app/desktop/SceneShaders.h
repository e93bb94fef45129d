// The GLSL of the park's 3D drawing, written once for both GL dialects the game runs on:
// desktop OpenGL 3.3 core and OpenGL ES 3.0 (phones). A short prelude per dialect (the version
// line and, for ES, default precisions) goes in front of each body.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace fairground::desktop {

enum class GlDialect { Core33, Es30 };

// From the context's GL_VERSION string: "OpenGL ES 3.0 Mesa ..." is ES, anything else core.
GlDialect DialectOfVersion(std::string_view glVersion);
// The version line ImGui's OpenGL backend wants for the dialect.
const char* ImGuiGlslVersion(GlDialect dialect);
// The prelude followed by the parts, in order.
std::string ShaderSource(GlDialect dialect, std::initializer_list<std::string_view> parts);

// The vertex-stage declarations every pass that draws the park's meshes shares: the mesh's
// position (location 0) and its MeshInstance (position, rotation, scale at 2–4), uViewProj, and
// rotate(q, v) for a quaternion. The pass adds the rest (normal 1, colour 5) itself.
extern const char* const kInstancedMeshPreamble;

struct ProgramSource {
  std::string vertex, fragment;
};
// Instanced meshes lit by the sun (with its shadow map), a sky/ground ambient and fog.
ProgramSource MeshProgram(GlDialect dialect);
// The same instances into the shadow map: depth only.
ProgramSource DepthProgram(GlDialect dialect);
// Soft contact shadows on the ground, faded out where the shadow map covers it.
ProgramSource ContactShadowProgram(GlDialect dialect);

}  // namespace fairground::desktop
