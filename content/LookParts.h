#pragma once
// LookParts: the small pieces the builders of the world's looks share when they put meshes
// together: an opaque colour, a placement by offset or turn, and boxes, quads, tables, a room's
// walls, its window and door and its planked floor appended into one mesh.
#include <algorithm>
#include <cmath>
#include <cstddef>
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

// Four walls `height` high round a floor `width` x `depth` centred on the origin, the two side
// walls (+-x) a shade darker (`sideShade` times the paint), with skirting `skirt` high at their feet.
inline void AddWalls(platform::Mesh& m, float width, float depth, const platform::Vector4& paint, float height,
                     const platform::Vector4& skirting, float skirt = 0.12f, float sideShade = 0.95f) {
  const float hw = 0.5f * width, hd = 0.5f * depth;
  constexpr float kThick = 0.1f, kSkirtThick = 0.03f;
  const platform::Vector4 side = paint * platform::Vector4(sideShade, sideShade, sideShade, 1.0f);
  AddBox(m, {width + 2.0f * kThick, height, kThick}, paint, 0.0f, 0.0f, hd + 0.5f * kThick);
  AddBox(m, {width + 2.0f * kThick, height, kThick}, paint, 0.0f, 0.0f, -hd - 0.5f * kThick);
  AddBox(m, {kThick, height, depth}, side, hw + 0.5f * kThick, 0.0f, 0.0f);
  AddBox(m, {kThick, height, depth}, side, -hw - 0.5f * kThick, 0.0f, 0.0f);
  AddBox(m, {width, skirt, kSkirtThick}, skirting, 0.0f, 0.0f, hd - 0.5f * kSkirtThick);
  AddBox(m, {width, skirt, kSkirtThick}, skirting, 0.0f, 0.0f, -hd + 0.5f * kSkirtThick);
  AddBox(m, {kSkirtThick, skirt, depth}, skirting, hw - 0.5f * kSkirtThick, 0.0f, 0.0f);
  AddBox(m, {kSkirtThick, skirt, depth}, skirting, -hw + 0.5f * kSkirtThick, 0.0f, 0.0f);
}

// A window in the far wall (the wall at z, facing -z): bright panes behind a frame of two by
// two, `w` x `h` with its bottom `bottom` above the floor, and a sill.
inline void AddWindow(platform::Mesh& m, float cx, float z, float bottom, float w, float h, const platform::Vector4& frame) {
  m.Append(platform::MeshBuilder::Box({w, h, 0.01f}, Rgb(0.9f, 0.97f, 1.0f)), At(cx, bottom + 0.5f * h, z - 0.005f));
  for (float dx : {-0.5f * w, 0.0f, 0.5f * w}) AddBox(m, {0.07f, h + 0.07f, 0.05f}, frame, cx + dx, bottom - 0.035f, z - 0.025f);
  for (float dy : {0.0f, 0.5f * h, h}) AddBox(m, {w + 0.07f, 0.07f, 0.05f}, frame, cx, bottom + dy - 0.035f, z - 0.025f);
  AddBox(m, {w + 0.3f, 0.05f, 0.18f}, frame, cx, bottom - 0.08f, z - 0.095f);
}

// A door in the left wall (the wall at x, facing +x), its knob toward +z.
inline void AddDoor(platform::Mesh& m, float x, float z, const platform::Vector4& door, const platform::Vector4& frame) {
  AddBox(m, {0.04f, 2.05f, 0.95f}, door, x + 0.03f, 0.0f, z);
  AddBox(m, {0.05f, 2.12f, 1.07f}, frame, x + 0.02f, 0.0f, z);
  AddBox(m, {0.06f, 0.06f, 0.06f}, Rgb(0.85f, 0.72f, 0.3f), x + 0.07f, 1.0f, z + 0.36f);
}

// How a planked floor is laid: boards `board` wide across the room, planks `plank` long, each
// row's first cut `stagger` further along than the last row's (a first plank shorter than
// `shortest` runs its full length instead), and the tones taken in turn by row and plank.
struct PlankPattern {
  float board = 0.25f, plank = 2.4f;  // metres
  float stagger = 1.15f, shortest = 0.2f;  // metres
  int rowStep = 3, plankStep = 5;  // tones moved on per row and per plank
};

// A planked floor `width` x `depth` centred on the origin, in `toneCount` tones.
inline platform::Mesh Planks(float width, float depth, const PlankPattern& p, const platform::Vector4* tones,
                             std::size_t toneCount) {
  platform::Mesh m;
  const float x0 = -0.5f * width, x1 = 0.5f * width;
  const int rows = std::max(1, static_cast<int>(std::ceil(depth / p.board)));
  for (int r = 0; r < rows; ++r) {
    const float z0 = -0.5f * depth + static_cast<float>(r) * p.board;
    const float z1 = std::min(z0 + p.board, 0.5f * depth);
    const float stagger = std::fmod(static_cast<float>(r) * p.stagger, p.plank);
    float x = x0;
    int k = 0;
    for (float cut = x0 + (stagger > p.shortest ? stagger : p.plank); x < x1; cut += p.plank, ++k) {
      const float end = std::min(cut, x1);
      AddFloorQuad(m, x, z0, end, z1, 0.0f, tones[static_cast<std::size_t>(r * p.rowStep + k * p.plankStep) % toneCount]);
      x = end;
    }
  }
  return m;
}

}  // namespace content::look
