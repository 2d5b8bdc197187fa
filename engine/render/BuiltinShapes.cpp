/*
 * Builds unit shapes as vertex and index lists. MakeBuiltinShape picks a builder by name, and the
 * builders assemble a fresh mesh from flat quads, discs and surfaces of revolution. Each of these
 * helpers appends to the mesh it is given and offsets its indices by the vertices already there,
 * so parts can be added one after another. Winding has to agree across the helpers, or some faces
 * would point inwards.
 */
#include "engine/render/BuiltinShapes.h"

#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"

namespace engine {
namespace {

constexpr int kSegments = 24;  // round the y axis
constexpr int kRings = 12;     // from pole to pole

// Corners go in order round the face, split along the a-c diagonal. Each quad has four vertices of
// its own, so neighbouring faces keep separate normals and a hard edge.
void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const Vector3& corner : {a, b, c, d}) mesh.vertices.push_back({corner, normal});
  mesh.indices.insert(mesh.indices.end(),
                      {first, first + 1, first + 2, first, first + 2, first + 3});
}

Mesh Box() {
  Mesh mesh;
  constexpr float h = 0.5f;
  // Each face wound counter-clockwise seen from outside, in the engine's left-handed frame.
  AddQuad(mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  AddQuad(mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  AddQuad(mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  AddQuad(mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  AddQuad(mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  AddQuad(mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return mesh;
}

Mesh Plane() {
  Mesh mesh;
  AddQuad(mesh, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return mesh;
}

// A surface of revolution round y: `profile(t)` gives (radius, height, normal radius, normal
// height) for t from 0 (bottom) to 1 (top).
template <typename Profile>
void AddRevolved(Mesh& mesh, int rows, Profile profile) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int row = 0; row <= rows; ++row) {
    const Vector4 p = profile(static_cast<float>(row) / static_cast<float>(rows));
    // The last column repeats the first at a full turn, which gives 25 vertices a row and lets the
    // index loop run without wrapping.
    for (int s = 0; s <= kSegments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
      const float c = Cos(angle), n = Sin(angle);
      mesh.vertices.push_back(
          {{p.x * c, p.y, p.x * n}, glm::normalize(Vector3{p.z * c, p.w, p.z * n})});
    }
  }
  const std::uint32_t stride = kSegments + 1;
  for (int row = 0; row < rows; ++row) {
    for (int s = 0; s < kSegments; ++s) {
      // With first 0, row 1 and s 2, a is 27 and b, one row up, is 52: triangles 27, 52, 53 and
      // 27, 53, 28.
      const std::uint32_t a = first + row * stride + s, b = a + stride;
      mesh.indices.insert(mesh.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }
}

// A fan round a centre vertex. The rim has its own vertices because its normals point along y;
// facing must be 1 or -1, as it is the normal itself and picks the winding.
void AddDisc(Mesh& mesh, float radius, float y, float facing) {
  const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
  const Vector3 normal{0, facing, 0};
  mesh.vertices.push_back({{0, y, 0}, normal});
  for (int s = 0; s <= kSegments; ++s) {
    const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
    mesh.vertices.push_back({{radius * Cos(angle), y, radius * Sin(angle)}, normal});
  }
  for (int s = 0; s < kSegments; ++s) {
    const std::uint32_t a = centre + 1 + s;
    if (facing > 0)
      mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
    else
      mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
  }
}

// The normal has unit length whatever the radius and centreY.
Vector4 SpherePoint(float radius, float latitude, float centreY) {
  const float r = Cos(latitude), y = Sin(latitude);
  return {radius * r, centreY + radius * y, r, y};
}

Mesh Sphere() {
  Mesh mesh;
  AddRevolved(mesh, kRings, [](float t) { return SpherePoint(0.5f, (t - 0.5f) * kPi, 0.0f); });
  return mesh;
}

Mesh Cylinder() {
  Mesh mesh;
  AddRevolved(mesh, 1, [](float t) { return Vector4{0.5f, t - 0.5f, 1.0f, 0.0f}; });
  AddDisc(mesh, 0.5f, 0.5f, 1.0f);
  AddDisc(mesh, 0.5f, -0.5f, -1.0f);
  return mesh;
}

// The half spheres span y -0.5 to -0.25 and 0.25 to 0.5, with the straight side between. Normals
// are horizontal where they meet, so the shading runs on smoothly.
Mesh Capsule() {
  Mesh mesh;
  constexpr float radius = 0.25f, halfCore = 0.25f;
  const int half = kRings / 2;
  AddRevolved(mesh, half,
              [&](float t) { return SpherePoint(radius, (t - 1.0f) * 0.5f * kPi, -halfCore); });
  AddRevolved(mesh, 1, [&](float t) { return Vector4{radius, (t - 0.5f) * 0.5f, 1.0f, 0.0f}; });
  AddRevolved(mesh, half, [&](float t) { return SpherePoint(radius, t * 0.5f * kPi, halfCore); });
  return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> MakeBuiltinShape(std::string_view name) {
  Mesh mesh;
  if (name == "box")
    mesh = Box();
  else if (name == "sphere")
    mesh = Sphere();
  else if (name == "cylinder")
    mesh = Cylinder();
  else if (name == "capsule")
    mesh = Capsule();
  else if (name == "plane")
    mesh = Plane();
  else
    return nullptr;
  mesh.name = name;
  return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace engine
