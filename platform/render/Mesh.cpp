/*
 * Merges, moves, recolours and measures triangle lists on the CPU. Append and Transform share the
 * same helpers: vertices from a given index onward are moved, then the triangles from a matching
 * index onward are rewound if the matrix mirrors.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>

namespace platform {
namespace {

void MoveVertices(std::vector<Vertex>& vertices, std::size_t first, const Matrix4& transform) {
  // The 3x3 part leaves translation out of the normals, and it must be invertible. Under a scale
  // of (2, 1, 1) the normal (0.707, 0.707, 0) becomes (0.447, 0.894, 0).
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
  for (std::size_t i = first; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    v.position = Vector3(transform * Vector4(v.position, 1.0f));
    v.normal = math::Normalized(normalMatrix * v.normal);
  }
}

bool Mirrors(const Matrix4& transform) { return glm::determinant(glm::mat3(transform)) < 0.0f; }

// Swapping the last two corners turns (0, 1, 2) into (0, 2, 1), which flips the face without
// touching its vertices.
void ReverseWinding(std::vector<std::uint32_t>& indices, std::size_t first) {
  for (std::size_t i = first; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

}  // namespace

void Mesh::Append(const Mesh& other, const Matrix4& transform) {
  const std::size_t firstVertex = vertices.size();
  const std::size_t firstIndex = indices.size();
  // Taken before the insert, so it is the offset for the new indices: after a 24-vertex box, index
  // 2 of `other` becomes 26.
  const auto base = static_cast<std::uint32_t>(firstVertex);
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  indices.reserve(indices.size() + other.indices.size());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
  MoveVertices(vertices, firstVertex, transform);
  if (Mirrors(transform)) ReverseWinding(indices, firstIndex);
}

void Mesh::Transform(const Matrix4& transform) {
  MoveVertices(vertices, 0, transform);
  if (Mirrors(transform)) ReverseWinding(indices, 0);
}

// Alpha is multiplied too, so a tint can turn an opaque mesh transparent. Nothing is clamped here.
void Mesh::Tint(const Vector4& tint) {
  for (Vertex& v : vertices) v.color *= tint;
}

bool Mesh::HasTransparency() const {
  return std::any_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.color.a < 1.0f; });
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
  if (vertices.empty()) {
    min = max = Vector3(0.0f);
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  min = max = vertices.front().position;
  for (const Vertex& v : vertices) {
    min = glm::min(min, v.position);
    max = glm::max(max, v.position);
  }
}

}  // namespace platform
