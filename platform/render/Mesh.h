#pragma once
// Mesh: triangles on the CPU, as the procedural builders make them and the GPU takes them.
//
// Every vertex has a position, a unit normal and an RGBA colour (0..1, sRGB as a designer picks
// it, straight alpha); there are no textures in the 3D world, colour lives in the vertices.
// Indices are 32-bit, three per triangle.
//
// Winding. A triangle (a, b, c) is wound so that cross(b - a, c - a) points out of the surface,
// toward the side its normals face. The world is left-handed (Math.h), so on screen a front
// face runs clockwise; the renderer culls with that rule. Append and Transform keep it: a
// mirroring transform (negative determinant) reverses the triangles it moves.
//
// Merging. Many small parts (a car's body, wheels and spoiler, a row of cones) are appended into
// one mesh so that they cost one draw call: on a software rasteriser thousands of draw calls
// cost more than the triangles themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

struct Vertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector4 color{1.0f};
};

class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }

  // Adds `other` moved by `transform`: positions by the matrix, normals by its inverse transpose
  // (renormalised), so non-uniform scales keep normals perpendicular to their surfaces.
  void Append(const Mesh& other, const Matrix4& transform = Matrix4(1.0f));
  // Moves every vertex by `transform`, with the same rules as Append.
  void Transform(const Matrix4& transform);
  // Multiplies every vertex colour by `tint`.
  void Tint(const Vector4& tint);

  // True when some vertex is not fully opaque (alpha below 1): the renderer draws such meshes
  // after the opaque ones, blended, and they cast no shadow.
  bool HasTransparency() const;
  // The axis-aligned box around the vertices (both zero for an empty mesh).
  void Bounds(Vector3& min, Vector3& max) const;
};

}  // namespace platform
