/*
 * Holds the GLSL text of the renderer's programs and the table that ties each Uniform value to its
 * name in them. The texts have no #version line, because GlProgram::Build adds the one for desktop
 * GL or GL ES, so they must stay within what both accept. Attribute locations are fixed in the
 * text and have to agree with the vertex arrays that feed them.
 */
#include "engine/render/gl/GlShaderSources.h"

#include <iterator>

namespace engine::gl {

// Draws instanced meshes with sun, shadow and fog. A mat4 attribute takes four locations, 4 to 7,
// which is why the instance colour sits at 8. A tint of 0 keeps the vertex colour and 1 takes the
// instance's. Points outside the shadow map count as sunlit, and the small depth offset keeps a
// surface from shadowing itself. Ambient light runs from half strength on faces turned down to
// full on faces turned up. Fog is squared to start gently: halfway through its range it covers a
// quarter.
const ShaderSource kLitShader{
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTint;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aModel) * aNormal;
  vColor = mix(aColor, aInstanceColor, aTint);
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)",
    R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float Sunlit() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // The map's linear filtering compares four texels at once: soft enough edges for one tap.
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uSunDirection), 0.0) * Sunlit();
  // A little light from the sky on faces turned up, so shaded sides keep their colour.
  vec3 sky = uAmbient * (0.75 + 0.25 * n.y);
  vec3 color = vColor.rgb * (sky + uSunColor * diffuse);
  float distance = length(vWorld - uCameraPosition);
  float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog), vColor.a);
}
)"};

// Writes flat white wherever a mesh covers a pixel, which gives 1 in a one-channel mask. Position
// and model matrix keep the lit shader's locations, so a vertex array laid out for that shader
// also fits this one.
const ShaderSource kSilhouetteShader{
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)",
    R"(
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0);
}
)"};

// Covers the screen with one triangle made from gl_VertexID, with no vertex buffer: ids 0, 1 and 2
// give (-1, -1), (3, -1) and (-1, 3). Its depth is exactly 1, so over a depth buffer cleared to 1
// it passes a less-or-equal test but not a less test. The view ray runs from near to far plane;
// its upward part reaches the full zenith colour at one third, and below the horizon the colour
// stays uHorizon.
const ShaderSource kSkyShader{
    R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(corner, 1.0, 1.0);  // on the far plane, behind everything
}
)",
    R"(
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  float up = normalize(vDirection).y;
  fragColor = vec4(mix(uHorizon, uZenith, pow(clamp(up * 3.0, 0.0, 1.0), 0.6)), 1.0);
}
)"};

// Serves every mode of GlQuadBatch, which sends QuadMode's integer value as uMode, so the numbers
// here and that enum must change together. Modes 3 and 4 double the falloff: an opaque dot has
// alpha 2 at its centre, 1 at half its radius and 0 at its edge, so on a target that clamps to 1
// the inner half is solid and only the outer half fades. Fully transparent pixels are discarded
// and so write no depth either.
const ShaderSource kQuadShader{
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)",
    R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 plain colour, 1 texture, 2 glyph coverage, 3 soft round dot, 4 soft band
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uMode == 1) color *= texture(uTexture, vUv);
  if (uMode == 2) color.a *= texture(uTexture, vUv).r;
  if (uMode == 3) color.a *= clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0) * 2.0;
  if (uMode == 4) color.a *= clamp(1.0 - abs(vUv.y * 2.0 - 1.0), 0.0, 1.0) * 2.0;
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)"};

// Draws a rim round the shape in the mask, using the same kind of single covering triangle as the
// sky. Each pixel samples the mask in eight directions 45 degrees apart, at the full width and at
// half of it; the inner ring catches parts thinner than the width. Outside the shape the strongest
// sample is the alpha. Inside, a fill of 0.5 gives 0.3, and a fill of 0 discards the pixel,
// leaving the rim alone.
const ShaderSource kOutlineShader{
    R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)",
    R"(
in vec2 vUv;
uniform sampler2D uMask;
uniform vec2 uTexel;
uniform float uWidth;
uniform float uFill;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  float inside = texture(uMask, vUv).r;
  float near = 0.0;
  for (int i = 0; i < 8; ++i) {
    vec2 direction = vec2(cos(float(i) * 0.7853982), sin(float(i) * 0.7853982)) * uTexel;
    near = max(near, texture(uMask, vUv + direction * uWidth).r);
    near = max(near, texture(uMask, vUv + direction * uWidth * 0.5).r);
  }
  // The rim round the silhouette is solid; the silhouette itself is filled by the fill amount.
  float alpha = inside > 0.5 ? uFill * 0.6 : near;
  if (alpha <= 0.0) discard;
  fragColor = vec4(uColor.rgb, uColor.a * alpha);
}
)"};

// The names stand in the order of the Uniform enum, which indexes them directly; Uniform::Count is
// not a valid argument.
const char* UniformName(Uniform uniform) {
  static constexpr const char* kNames[] = {"uViewProjection",
                                           "uLightViewProjection",
                                           "uInverseViewProjection",
                                           "uSunDirection",
                                           "uSunColor",
                                           "uAmbient",
                                           "uFogColor",
                                           "uFogRange",
                                           "uCameraPosition",
                                           "uShadowMap",
                                           "uHorizon",
                                           "uZenith",
                                           "uMatrix",
                                           "uMode",
                                           "uTexture",
                                           "uMask",
                                           "uTexel",
                                           "uWidth",
                                           "uFill",
                                           "uColor"};
  // Catches a name added or removed on one side only. Two names swapped would still pass and send
  // values to the wrong uniforms.
  static_assert(std::size(kNames) == static_cast<std::size_t>(Uniform::Count));
  return kNames[static_cast<std::size_t>(uniform)];
}

}  // namespace engine::gl
