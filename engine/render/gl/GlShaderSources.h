#pragma once

namespace engine::gl {

// Every shader of the renderer, in the subset GLSL 3.30 core and GLSL ES 3.00 share; the
// program builder puts the version line (and the precision for ES) in front.
struct ShaderSource {
  const char* vertex;
  const char* fragment;
};

extern const ShaderSource kLitShader;  // meshes: sun, ambient, shadow, fog; instanced
// Positions only, in white: meshes into the sun's depth map, and the marked objects'
// silhouettes for the outline; instanced.
extern const ShaderSource kSilhouetteShader;
extern const ShaderSource kSkyShader;      // the sky behind everything, from the view rays
extern const ShaderSource kQuadShader;     // coloured, textured or glyph quads: UI, sprites,
                                           // particles, lines
extern const ShaderSource kOutlineShader;  // the outline round the silhouettes, over the frame

// Every uniform the shaders above declare; a program finds the location of each once, when it
// is built (-1 for those it does not have).
enum class Uniform {
  ViewProjection,
  LightViewProjection,
  InverseViewProjection,
  SunDirection,
  SunColor,
  Ambient,
  FogColor,
  FogRange,
  CameraPosition,
  ShadowMap,
  Horizon,
  Zenith,
  Matrix,
  Mode,
  Texture,
  Mask,
  Texel,
  Width,
  Fill,
  Color,
  Count,
};

// Its name in the shaders.
const char* UniformName(Uniform uniform);

}  // namespace engine::gl
