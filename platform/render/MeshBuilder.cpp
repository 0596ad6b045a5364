/*
 * Generates solids, flat pieces and road ribbons as indexed triangles. The solids and flat pieces
 * push their vertices first, then pass index triples through a helper that picks the winding from
 * a facing direction, so their corner order need not be worked out by hand. The ribbon goes
 * another way: it cleans the points, computes one cross-section for each, then joins neighbouring
 * sections in a fixed winding, either as one shared strip or as separately coloured stripe pieces.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// The index the next pushed vertex will get; read it before pushing.
std::uint32_t Next(const Mesh& mesh) { return static_cast<std::uint32_t>(mesh.vertices.size()); }

// Adds triangle (a, b, c) in the order that makes it face along `facing`.
void AddTriangleFacing(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& facing) {
  // The reference stays valid because only the index list grows here. A triangle with no area
  // gives a zero cross product and keeps the order it came in.
  const Vector3& pa = mesh.vertices[a].position;
  const Vector3 n = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
  if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat quad with corners in order around its edge.
void AddFlatQuad(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 const Vector3& normal, const Vector4& color) {
  const std::uint32_t i = Next(mesh);
  // Each quad gets its own four vertices, so neighbouring faces share no normals and edges stay
  // sharp. The split runs from a to c, which is why the corners must go round the edge and not
  // across it.
  for (const Vector3& p : {a, b, c, d}) mesh.vertices.push_back({p, normal, color});
  AddTriangleFacing(mesh, i, i + 1, i + 2, normal);
  AddTriangleFacing(mesh, i, i + 2, i + 3, normal);
}

void AddFlatTriangle(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& normal,
                     const Vector4& color) {
  const std::uint32_t i = Next(mesh);
  for (const Vector3& p : {a, b, c}) mesh.vertices.push_back({p, normal, color});
  AddTriangleFacing(mesh, i, i + 1, i + 2, normal);
}

// One cut across the ribbon: its two edge points, the normal they share and where it lies along
// the path.
struct Section {
  Vector3 left;
  Vector3 right;
  Vector3 normal;
  float distance = 0.0f;  // along the centre line from the first point
};

// Heading without the climb. Callers treat a result shorter than 0.5 as no heading at all, as for
// a vertical segment.
Vector3 Flat(Vector3 v) {
  v.y = 0.0f;
  return math::Normalized(v);
}

}  // namespace

Mesh MeshBuilder::Box(const Vector3& size, const Vector4& color) {
  Mesh mesh;
  mesh.vertices.reserve(24);
  mesh.indices.reserve(36);
  const Vector3 h = 0.5f * size;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vector3 n(0.0f);
      n[axis] = side;
      // The other two axes span the face. For axis 0 they are y and z, so side 1 gives corners at
      // x = h.x with y and z running through the four sign pairs below.
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      Vector3 corners[4];
      const float us[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
      const float vs[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
      for (int k = 0; k < 4; ++k) {
        corners[k][axis] = side * h[axis];
        corners[k][u] = us[k] * h[u];
        corners[k][v] = vs[k] * h[v];
      }
      AddFlatQuad(mesh, corners[0], corners[1], corners[2], corners[3], n, color);
    }
  }
  return mesh;
}

Mesh MeshBuilder::Wedge(const Vector3& size, const Vector4& color) {
  Mesh mesh;
  const Vector3 h = 0.5f * size;
  const Vector3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z);  // the low edge, at the back
  const Vector3 f0(-h.x, -h.y, h.z), f1(h.x, -h.y, h.z);    // bottom of the front face
  const Vector3 t0(-h.x, h.y, h.z), t1(h.x, h.y, h.z);      // the high edge, at the front
  AddFlatQuad(mesh, b0, b1, f1, f0, Vector3(0, -1, 0), color);
  AddFlatQuad(mesh, f0, f1, t1, t0, Vector3(0, 0, 1), color);
  // Perpendicular to the slope, which climbs along (0, size.y, size.z): the products cancel. With
  // size.y = 1 and size.z = 2 the normal is about (0, 0.894, -0.447).
  AddFlatQuad(mesh, b0, b1, t1, t0, math::Normalized(Vector3(0.0f, size.z, -size.y)), color);
  AddFlatTriangle(mesh, b0, f0, t0, Vector3(-1, 0, 0), color);
  AddFlatTriangle(mesh, b1, f1, t1, Vector3(1, 0, 0), color);
  return mesh;
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments, const Vector4& sideColor,
                           const Vector4& capColor) {
  const int s = std::max(segments, 3);
  Mesh mesh;
  mesh.vertices.reserve(static_cast<std::size_t>(4 * s + 2));
  mesh.indices.reserve(static_cast<std::size_t>(12 * s));
  const float hy = 0.5f * height;
  std::vector<Vector3> ring(static_cast<std::size_t>(s));
  for (int i = 0; i < s; ++i) {
    const float a = 2.0f * math::Pi * static_cast<float>(i) / static_cast<float>(s);
    // Unit spokes, used both as side normals and, scaled by the radius, as positions.
    ring[static_cast<std::size_t>(i)] = Vector3(std::cos(a), 0.0f, std::sin(a));
  }
  // Sides: a bottom and a top vertex per segment, normals straight out.
  const std::uint32_t side = Next(mesh);
  for (const Vector3& d : ring) {
    mesh.vertices.push_back({radius * d + Vector3(0, -hy, 0), d, sideColor});
    mesh.vertices.push_back({radius * d + Vector3(0, hy, 0), d, sideColor});
  }
  for (int i = 0; i < s; ++i) {
    const std::uint32_t a = side + static_cast<std::uint32_t>(2 * i);
    // Bottom vertices have even offsets and top ones odd. The modulo closes the seam on the first
    // pair: with 8 segments, i = 7 joins offsets 14 and 0.
    const std::uint32_t b = side + static_cast<std::uint32_t>(2 * ((i + 1) % s));
    // The sum of two neighbouring spokes points out through the middle of the face. The minimum of
    // 3 segments matters here, as with 2 the spokes would cancel and give no direction.
    const Vector3 out = ring[static_cast<std::size_t>(i)] + ring[static_cast<std::size_t>((i + 1) % s)];
    AddTriangleFacing(mesh, a, b, a + 1, out);
    AddTriangleFacing(mesh, b, b + 1, a + 1, out);
  }
  // Caps: a fan around a centre vertex each.
  for (float sy : {-1.0f, 1.0f}) {
    const Vector3 n(0.0f, sy, 0.0f);
    const std::uint32_t centre = Next(mesh);
    mesh.vertices.push_back({Vector3(0.0f, sy * hy, 0.0f), n, capColor});
    // The rim is pushed again for each cap, because its normal points along y here and outward on
    // the sides.
    for (const Vector3& d : ring) mesh.vertices.push_back({radius * d + Vector3(0, sy * hy, 0), n, capColor});
    for (int i = 0; i < s; ++i)
      AddTriangleFacing(mesh, centre, centre + 1 + static_cast<std::uint32_t>(i),
                        centre + 1 + static_cast<std::uint32_t>((i + 1) % s), n);
  }
  return mesh;
}

Mesh MeshBuilder::Sphere(float radius, int rings, int segments, const Vector4& color) {
  const int r = std::max(rings, 2);
  const int s = std::max(segments, 3);
  Mesh mesh;
  mesh.vertices.reserve(static_cast<std::size_t>((r - 1) * s + 2));
  mesh.indices.reserve(static_cast<std::size_t>(6 * s * (r - 1)));
  const Vector3 up(0, 1, 0);
  mesh.vertices.push_back({radius * up, up, color});
  // The poles are single vertices, so the rings run from 1 to r - 1. With r = 4 they lie 45, 90
  // and 135 degrees from the top.
  for (int ring = 1; ring < r; ++ring) {
    const float polar = math::Pi * static_cast<float>(ring) / static_cast<float>(r);
    for (int i = 0; i < s; ++i) {
      const float a = 2.0f * math::Pi * static_cast<float>(i) / static_cast<float>(s);
      const Vector3 d(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
      mesh.vertices.push_back({radius * d, d, color});
    }
  }
  const std::uint32_t south = Next(mesh);
  mesh.vertices.push_back({-radius * up, -up, color});
  // Index of a ring vertex, after the north pole at 0. The modulo wraps the seam: with s = 8,
  // at(2, 8) is 1 + 8 + 0 = 9, the first vertex of ring 2.
  auto at = [s](int ring, int i) { return static_cast<std::uint32_t>(1 + (ring - 1) * s + (i % s)); };
  // On a sphere around the origin the summed normals point outward through the triangle.
  auto out = [&mesh](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
  };
  for (int i = 0; i < s; ++i) {
    AddTriangleFacing(mesh, 0, at(1, i), at(1, i + 1), out(0, at(1, i), at(1, i + 1)));
    AddTriangleFacing(mesh, south, at(r - 1, i), at(r - 1, i + 1), out(south, at(r - 1, i), at(r - 1, i + 1)));
  }
  // Fills the bands between rings, two triangles per cell. With r = 2 there is one ring, the loop
  // does not run and the two polar fans make the whole shape.
  for (int ring = 1; ring + 1 < r; ++ring)
    for (int i = 0; i < s; ++i) {
      const std::uint32_t a = at(ring, i), b = at(ring, i + 1), c = at(ring + 1, i), d = at(ring + 1, i + 1);
      AddTriangleFacing(mesh, a, b, d, out(a, b, d));
      AddTriangleFacing(mesh, a, d, c, out(a, d, c));
    }
  return mesh;
}

Mesh MeshBuilder::Quad(const Vector2& size, const Vector4& color) {
  Mesh mesh;
  // The second size component runs along z.
  const float hx = 0.5f * size.x, hz = 0.5f * size.y;
  AddFlatQuad(mesh, Vector3(-hx, 0, -hz), Vector3(hx, 0, -hz), Vector3(hx, 0, hz), Vector3(-hx, 0, hz),
              Vector3(0, 1, 0), color);
  return mesh;
}

Mesh MeshBuilder::Disc(float radius, int segments, const Vector4& centerColor, const Vector4& rimColor) {
  const int s = std::max(segments, 3);
  Mesh mesh;
  const Vector3 up(0, 1, 0);
  mesh.vertices.push_back({Vector3(0.0f), up, centerColor});
  for (int i = 0; i < s; ++i) {
    const float a = 2.0f * math::Pi * static_cast<float>(i) / static_cast<float>(s);
    mesh.vertices.push_back({Vector3(radius * std::cos(a), 0.0f, radius * std::sin(a)), up, rimColor});
  }
  // The rim colour blends in from the shared centre vertex; the modulo brings the last triangle
  // back to rim vertex 1.
  for (int i = 0; i < s; ++i)
    AddTriangleFacing(mesh, 0, 1 + static_cast<std::uint32_t>(i), 1 + static_cast<std::uint32_t>((i + 1) % s), up);
  return mesh;
}

Mesh MeshBuilder::Ribbon(std::span<const Vector3> input, const RibbonOptions& options) {
  Mesh mesh;
  std::vector<Vector3> points;
  points.reserve(input.size());
  // Compares with the last point kept, not the last one read, so tiny steps still add up: at 0.6
  // mm apart the second point is dropped and the third, at 1.2 mm, stays.
  for (const Vector3& p : input)
    if (points.empty() || glm::distance(points.back(), p) > 1e-3f) points.push_back(p);
  // A loop given with its start repeated at the end would otherwise get a closing segment of
  // almost no length.
  if (options.closed && points.size() > 1 && glm::distance(points.back(), points.front()) <= 1e-3f) points.pop_back();
  const std::size_t n = points.size();
  if (n < (options.closed ? 3u : 2u)) return mesh;

  // One cross-section per point.
  std::vector<Section> sections(n);
  const Vector3 up(0, 1, 0);
  float distance = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const bool hasPrev = options.closed || i > 0;
    const bool hasNext = options.closed || i + 1 < n;
    const Vector3& p = points[i];
    // Adding n before subtracting keeps the unsigned index from going below zero at i = 0. At an
    // open end the missing neighbour is p itself, so next - prev spans the one segment there is.
    const Vector3 prev = hasPrev ? points[(i + n - 1) % n] : p;
    const Vector3 next = hasNext ? points[(i + 1) % n] : p;
    // An open end uses its one segment for both directions, so it is cut square.
    Vector3 inDir = hasPrev ? Flat(p - prev) : Flat(next - p);
    Vector3 outDir = hasNext ? Flat(next - p) : inDir;
    if (glm::length(inDir) < 0.5f) inDir = outDir;  // a segment straight up: use its neighbour
    if (glm::length(outDir) < 0.5f) outDir = inDir;
    // Both neighbours are vertical or missing, so an arbitrary heading stands in.
    if (glm::length(inDir) < 0.5f) inDir = outDir = Vector3(0, 0, 1);
    Vector3 tangent = math::Normalized(inDir + outDir);
    if (glm::length(tangent) < 0.5f) tangent = outDir;  // the path turns back on itself
    const Vector3 across = math::Normalized(glm::cross(up, tangent));
    // Lengthen the section at corners so the edges keep their distance from the centre line.
    const float cosHalf = std::max(glm::dot(across, math::Normalized(glm::cross(up, inDir))), 0.5f);
    // cosHalf is the cosine of half the bend. A 90 degree corner gives 0.707 and a stretch of
    // 1.414; the floor of 0.5 caps it at 2, reached at a 120 degree bend, so sharp corners don't
    // shoot out long spikes.
    const float stretch = 1.0f / cosHalf;
    const Vector3 base = p + Vector3(0.0f, options.lift, 0.0f);
    Section& section = sections[i];
    // Offsets are measured to the right: width 1 with offset 4.5 puts the edges at 4 and 5 metres,
    // before the stretch.
    section.left = base + across * ((options.offset - 0.5f * options.width) * stretch);
    section.right = base + across * ((options.offset + 0.5f * options.width) * stretch);
    // Along the path with its slope, so ramps tilt their normals.
    const Vector3 along3 = math::Normalized(next - prev);
    // On an out-and-back point next equals prev, so the slope has no direction and the flat
    // tangent takes over.
    Vector3 normal = math::Normalized(glm::cross(glm::length(along3) > 0.5f ? along3 : tangent, across));
    if (normal.y < 0.0f) normal = -normal;
    section.normal = glm::length(normal) > 0.5f ? normal : up;
    // Measured in 3D between the points themselves, so climbs count but lift and offset do not.
    if (i > 0) distance += glm::distance(points[i - 1], points[i]);
    section.distance = distance;
  }
  const std::size_t segmentCount = options.closed ? n : n - 1;
  // The closing segment belongs to no section's distance, so it is added here.
  const float total = distance + (options.closed ? glm::distance(points[n - 1], points[0]) : 0.0f);

  if (options.stripeLength <= 0.0f) {
    mesh.vertices.reserve(2 * n);
    mesh.indices.reserve(6 * segmentCount);
    for (const Section& s : sections) {
      mesh.vertices.push_back({s.left, s.normal, options.leftColor});
      mesh.vertices.push_back({s.right, s.normal, options.rightColor});
    }
    for (std::size_t i = 0; i < segmentCount; ++i) {
      const auto l0 = static_cast<std::uint32_t>(2 * i), r0 = l0 + 1;
      const auto l1 = static_cast<std::uint32_t>(2 * ((i + 1) % n)), r1 = l1 + 1;
      // Left, next left, right gives a cross product pointing up, so the facing helper is not
      // needed. On a closed strip the modulo above ties the last segment to the first pair.
      mesh.indices.insert(mesh.indices.end(), {l0, l1, r0, r0, l1, r1});
    }
    return mesh;
  }

  // Striped: cut the strip where the distance along it crosses a stripe boundary.
  float stripe = options.stripeLength;
  if (options.closed) {
    // Rounds to whole stripes, then up to an even count so the last differs from the first. A 10 m
    // loop with 3 m stripes gives 3, then 4, each 2.5 m long.
    int count = std::max(2, static_cast<int>(std::lround(total / stripe)));
    if (count % 2 != 0) ++count;
    stripe = total / static_cast<float>(count);
  }
  auto lerp = [](const Section& a, const Section& b, float t) {
    Section s;
    s.left = glm::mix(a.left, b.left, t);
    s.right = glm::mix(a.right, b.right, t);
    s.normal = math::Normalized(glm::mix(a.normal, b.normal, t));
    s.distance = a.distance + t * (b.distance - a.distance);
    return s;
  };
  // Each piece has its own four vertices, since sharing them would blur the colours across a
  // stripe boundary. The winding matches the plain strip.
  auto emit = [&](const Section& a, const Section& b, int stripeIndex) {
    const bool odd = stripeIndex % 2 != 0;
    const Vector4 lc = odd ? options.stripeColor : options.leftColor;
    const Vector4 rc = odd ? options.stripeColor : options.rightColor;
    const std::uint32_t i = Next(mesh);
    mesh.vertices.push_back({a.left, a.normal, lc});
    mesh.vertices.push_back({a.right, a.normal, rc});
    mesh.vertices.push_back({b.left, b.normal, lc});
    mesh.vertices.push_back({b.right, b.normal, rc});
    mesh.indices.insert(mesh.indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
  };
  int stripeIndex = 0;
  // `start` is where the current piece begins: a path point or the latest cut. With points at 0
  // and 4 m and 2.5 m stripes, the first segment gives 0 to 2.5 as stripe 0 and 2.5 to 4 as stripe
  // 1, which then carries on into the next segment.
  Section start = sections[0];
  for (std::size_t i = 0; i < segmentCount; ++i) {
    Section end = sections[(i + 1) % n];
    // Section 0 has distance 0, which would make this segment's length negative. `end` is a copy,
    // so the stored section is unchanged.
    if (i + 1 == n) end.distance = total;  // the closing segment ends where the loop began
    const float length = end.distance - sections[i].distance;
    while (true) {
      const float boundary = static_cast<float>(stripeIndex + 1) * stripe;
      // Cut only where the stripe ends inside this segment, leaving no sliver at its end.
      if (boundary >= end.distance - 1e-4f) break;
      // The fraction is taken over the whole segment, not from `start`, because the blend runs
      // between the segment's own sections. Points over 1 mm apart keep `length` above zero.
      const float t = (boundary - sections[i].distance) / length;
      const Section cut = lerp(sections[i], end, t);
      emit(start, cut, stripeIndex);
      start = cut;
      ++stripeIndex;
    }
    emit(start, end, stripeIndex);
    start = end;
    // A boundary on the segment's end made no cut above, so the colour changes here instead. With
    // 2 m stripes and a segment ending at 4, stripe 1 ends there and the next piece starts as
    // stripe 2.
    if (std::fabs(static_cast<float>(stripeIndex + 1) * stripe - end.distance) <= 1e-4f) ++stripeIndex;
  }
  return mesh;
}

}  // namespace platform
