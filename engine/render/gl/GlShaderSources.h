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

}  // namespace engine::gl
