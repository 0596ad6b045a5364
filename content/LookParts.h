#pragma once
// LookParts: the small pieces the builders of the world's looks share when they put meshes
// together: an opaque colour, a placement by offset or turn, and boxes, quads and tables appended
// into one mesh.
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Math.h"
#include "platform/render/MeshBuilder.h"

namespace content::look {

inline platform::Vector4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
// The toys' bright colours, in turn: red, blue, yellow, green, orange, purple.
inline platform::Vector4 Toy(int i) {
  static const platform::Vector4 kToys[] = {Rgb(0.90f, 0.20f, 0.18f), Rgb(0.20f, 0.45f, 0.90f), Rgb(0.98f, 0.80f, 0.15f),
                                            Rgb(0.20f, 0.70f, 0.35f), Rgb(0.95f, 0.50f, 0.12f), Rgb(0.60f, 0.30f, 0.80f)};
  return kToys[static_cast<std::size_t>(i < 0 ? -i : i) % std::size(kToys)];
}
inline platform::Matrix4 At(const platform::Vector3& p) { return glm::translate(platform::Matrix4(1.0f), p); }
inline platform::Matrix4 At(float x, float y, float z) { return At(platform::Vector3(x, y, z)); }
inline platform::Matrix4 Yaw(float degrees) {
  return glm::rotate(platform::Matrix4(1.0f), degrees * platform::math::Deg2Rad, platform::math::Up);
}

// A box standing on y = 0 (its base at `y` above it), centred at x, z.
inline void AddBox(platform::Mesh& m, const platform::Vector3& size, const platform::Vector4& colour, float x, float y,
                   float z) {
  m.Append(platform::MeshBuilder::Box(size, colour), At(x, y + 0.5f * size.y, z));
}

// One quad a-b-c-d (corners in order around it) with per-corner normals, facing `facing`.
inline void AddQuad(platform::Mesh& m, const platform::Vector3 (&p)[4], const platform::Vector3 (&n)[4],
                    const platform::Vector4& colour, const platform::Vector3& facing) {
  const auto i = static_cast<std::uint32_t>(m.vertices.size());
  for (int k = 0; k < 4; ++k) m.vertices.push_back({p[k], n[k], colour});
  const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), facing) < 0.0f;
  if (flip) m.indices.insert(m.indices.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
  else m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// A flat rectangle facing up at height y, from (x0, z0) to (x1, z1).
inline void AddFloorQuad(platform::Mesh& m, float x0, float z0, float x1, float z1, float y,
                         const platform::Vector4& colour) {
  const platform::Vector3 up = platform::math::Up;
  AddQuad(m, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, {up, up, up, up}, colour, up);
}

// Four legs under a top, `h` high.
inline void AddTable(platform::Mesh& m, float w, float d, float h, float leg, const platform::Vector4& top,
                     const platform::Vector4& legs) {
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) AddBox(m, {leg, h - 0.04f, leg}, legs, sx * (0.5f * w - leg), 0.0f, sz * (0.5f * d - leg));
  AddBox(m, {w, 0.04f, d}, top, 0.0f, h - 0.04f, 0.0f);
}

}  // namespace content::look
