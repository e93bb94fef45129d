/*
 * Builds the GLSL text for three passes: lit meshes, the depth-only shadow map and soft contact
 * shadows. Each program function hands its pieces to ShaderSource, which puts the dialect's
 * prelude in front and joins them in the order given, so a piece must come after whatever it uses.
 * The mesh and depth passes share the instance preamble, while the two lit passes share
 * shadowCoverage, so that contact shadows fade out exactly where the map's shadows fade in.
 */
#include "app/desktop/SceneShaders.h"

namespace fairground::desktop {

GlDialect DialectOfVersion(std::string_view glVersion) {
  // substr shortens to what is there, so an empty or short string compares unequal and counts as
  // core.
  return glVersion.substr(0, 9) == "OpenGL ES" ? GlDialect::Es30 : GlDialect::Core33;
}

const char* ImGuiGlslVersion(GlDialect dialect) {
  return dialect == GlDialect::Es30 ? "#version 300 es" : "#version 330 core";
}

std::string ShaderSource(GlDialect dialect, std::initializer_list<std::string_view> parts) {
  // The version line has to come first in a shader. ES gives fragment floats and shadow samplers
  // no default precision, so without these lines the mesh fragment shader would not compile there.
  std::string s = dialect == GlDialect::Es30
                      ? "#version 300 es\n"
                        "precision highp float;\n"
                        "precision highp int;\n"
                        "precision highp sampler2DShadow;\n"
                      : "#version 330 core\n";
  for (std::string_view part : parts) s.append(part);
  return s;
}

// A mesh's vertex and its instance: position, rotation quaternion and scale (see MeshInstance),
// and the rotation applied to a vector.
const char* const kInstancedMeshPreamble = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec3 iScale;
uniform mat4 uViewProj;
vec3 rotate(vec4 q, vec3 v) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}
)";

namespace {

// How much of a point's shadow the map gives: 1 inside, fading to 0 over its margin.
constexpr const char* kShadowCoverage = R"(
uniform vec4 uShadowParams;  // one texel, and the fading margin at the map's sides (map units)
uniform float uShadowOn;
float shadowCoverage(vec3 p) {
  vec2 e = min(p.xy, 1.0 - p.xy) / uShadowParams.zw;
  return clamp(min(e.x, e.y), 0.0, 1.0) * uShadowOn;
}
)";

// Dividing by the scale tilts normals correctly: with scale (2, 1, 1) the normal (0.7, 0.7, 0)
// becomes (0.35, 0.7, 0), before rotation. Scales nearer zero than 1e-4 are replaced to avoid a
// division by zero. vNormal leaves here unnormalised; the fragment stage normalises it.
constexpr const char* kMeshVertex = R"(
layout(location = 1) in vec3 aNormal;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 aColor;
uniform mat4 uShadowMatrix;  // world to the shadow map's 0..1 coordinates
uniform float uNormalOffset;  // metres along the normal the map is looked up from
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec3 vShadow;
void main() {
  vec3 world = iPosition + rotate(iRotation, iScale * aPosition);
  // Normals go through the inverse scale so stretched boxes still light right.
  vec3 s = vec3(abs(iScale.x) < 1e-4 ? 1e-4 : iScale.x, abs(iScale.y) < 1e-4 ? 1e-4 : iScale.y,
                abs(iScale.z) < 1e-4 ? 1e-4 : iScale.z);
  vNormal = rotate(iRotation, aNormal / s);
  vColor = iColor * aColor;  // the material's colour over the part's own
  vWorld = world;
  // Looked up a little off the surface: no speckled self-shadowing on lit faces.
  vShadow = (uShadowMatrix * vec4(world + normalize(vNormal) * uNormalOffset, 1.0)).xyz;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Faces turned from the sun skip the map lookup. With uFog.a at 100, fog starts at distance 40; at
// 70 the ramp is 0.5 and the mix 0.5 * 0.5 * 0.75, about 0.19; from 100 on it stays at 0.75, so
// distant things never vanish entirely.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec3 vShadow;
uniform vec3 uLightDir;
uniform vec3 uCamera;
uniform vec4 uFog;  // rgb and the distance where it is at its thickest
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;  // in the map's depth units
out vec4 fragColor;
// One filtered lookup: the compare on the four nearest texels, blended, gives edges a texel
// soft. Four such taps cost a software rasteriser a quarter of the frame and look the same
// from the park's camera.
float sunVisibility(vec3 p) {
  float lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
  return mix(1.0, lit, shadowCoverage(p));
}
void main() {
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, -uLightDir), 0.0);
  if (sun > 0.0) sun *= sunVisibility(vShadow);
  // Hemisphere ambient: sky from above, the lawn's bounce from below.
  vec3 ambient = mix(uGroundColor, uSkyColor, 0.5 + 0.5 * n.y);
  vec3 lit = vColor.rgb * (ambient + uSunColor * sun);
  // Fog only towards the horizon: nothing near the avatar is washed out.
  float d = distance(vWorld, uCamera);
  float fog = clamp((d - uFog.a * 0.4) / (uFog.a * 0.6), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFog.rgb, fog * fog * 0.75), vColor.a);
}
)";

// Must place vertices exactly as kMeshVertex does, or shadows would part from their objects.
constexpr const char* kDepthVertex = R"(
void main() {
  gl_Position = uViewProj * vec4(iPosition + rotate(iRotation, iScale * aPosition), 1.0);
}
)";

// No colour output: the rasteriser writes the depth by itself.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Only the mesh's x and z count, so the shadow lies flat at iCenter's height. Corners at 0.5 give
// vLocal 1, which is one full iRadius from the centre.
constexpr const char* kContactVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 iCenter;
layout(location = 3) in vec2 iRadius;
layout(location = 4) in float iAlpha;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec2 vLocal;
out float vAlpha;
out vec3 vShadow;
void main() {
  vLocal = aPosition.xz * 2.0;
  vAlpha = iAlpha;
  vec3 world = iCenter + vec3(vLocal.x * iRadius.x, 0.0, vLocal.y * iRadius.y);
  vShadow = (uShadowMatrix * vec4(world, 1.0)).xyz;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Full strength up to r = 0.25, half at 0.625 and nothing from 1 outwards, which rounds the shape
// into an ellipse. Where the map covers fully, alpha is 0, so no ground is darkened twice.
constexpr const char* kContactFragment = R"(
in vec2 vLocal;
in float vAlpha;
in vec3 vShadow;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  fragColor = vec4(0.05, 0.06, 0.1,
                   vAlpha * (1.0 - shadowCoverage(vShadow)) * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

}  // namespace

ProgramSource MeshProgram(GlDialect d) {
  // The preamble goes first because the mesh body calls its rotate.
  return {ShaderSource(d, {kInstancedMeshPreamble, kMeshVertex}), ShaderSource(d, {kShadowCoverage, kMeshFragment})};
}

ProgramSource DepthProgram(GlDialect d) {
  return {ShaderSource(d, {kInstancedMeshPreamble, kDepthVertex}), ShaderSource(d, {kDepthFragment})};
}

ProgramSource ContactShadowProgram(GlDialect d) {
  return {ShaderSource(d, {kContactVertex}), ShaderSource(d, {kShadowCoverage, kContactFragment})};
}

}  // namespace fairground::desktop
