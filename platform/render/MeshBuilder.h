#pragma once
// MeshBuilder: the procedural shapes the toy world is made of.
//
// Each builder returns a fresh Mesh centred on the origin (the box around it is centred, except
// the flat pieces, which lie in the y = 0 plane), with outward normals and the winding rule of
// Mesh.h. Parts are placed with Mesh::Append(part, transform). Counts, so a caller can budget
// triangles:
//   Box                 24 vertices, 36 indices (flat faces)
//   Wedge               18 vertices, 24 indices (a ramp: low at -z, high at +z)
//   Cylinder(s)         4s + 2 vertices, 12s indices (axis along y, smooth sides, flat caps)
//   Sphere(r, s)        (r - 1) s + 2 vertices, 6 s (r - 1) indices (r rings of latitude)
//   Quad                4 vertices, 6 indices (facing +y)
//   Disc(s)             s + 1 vertices, 3s indices (facing +y; centre and rim colours, for
//                       blob shadows: a dark centre fading to a transparent rim)
//   Ribbon              see RibbonOptions
// Segment and ring counts below their minimum (3 segments, 2 rings) are raised to it.
//
// The ribbon is the road: a strip of constant width laid along a polyline, flat across (its
// across direction is horizontal) and following the points' heights along. At a corner the
// cross-section is the bisector of the two segments and is lengthened (up to twice) so that
// both edges stay parallel to the centre line at full width. Left and right are as seen
// driving along the points: right = cross(up, direction). Kerbs are ribbons of their own,
// shifted sideways with `offset`, raised with `lift`, and striped.
#include <cstdint>
#include <span>

#include "platform/render/Mesh.h"

namespace platform {

struct RibbonOptions {
  float width = 1.0f;          // metres, edge to edge
  bool closed = true;          // a circuit: the last point joins the first
  Vector4 leftColor{1.0f};     // colour of the left edge (a plain road gives both edges one colour)
  Vector4 rightColor{1.0f};    // colour of the right edge
  float offset = 0.0f;         // metres the strip's centre sits right of the points (negative: left)
  float lift = 0.0f;           // metres above the points (a kerb on a road, the road on the ground)
  // When above zero, the strip is cut into stripes about this long (metres), alternating between
  // the edge colours and stripeColor, like a kerb's red and white. On a closed strip the length
  // is adjusted so that an even number of stripes fits the loop and no two neighbours match.
  float stripeLength = 0.0f;
  Vector4 stripeColor{1.0f};
};

class MeshBuilder {
 public:
  static Mesh Box(const Vector3& size, const Vector4& color);
  static Mesh Wedge(const Vector3& size, const Vector4& color);
  static Mesh Cylinder(float radius, float height, int segments, const Vector4& sideColor, const Vector4& capColor);
  static Mesh Sphere(float radius, int rings, int segments, const Vector4& color);
  static Mesh Quad(const Vector2& size, const Vector4& color);
  static Mesh Disc(float radius, int segments, const Vector4& centerColor, const Vector4& rimColor);

  // Points closer than 1 mm to the previous one are dropped. Without stripes the strip has 2
  // vertices per point and 6 indices per segment (n - 1 segments when open, n when closed: the
  // closing segment reuses the first point's vertices, so the ends meet exactly). With stripes
  // each stripe has its own 4 vertices and 6 indices. Fewer than 2 points (3 when closed) give
  // an empty mesh.
  static Mesh Ribbon(std::span<const Vector3> points, const RibbonOptions& options);
};

}  // namespace platform
